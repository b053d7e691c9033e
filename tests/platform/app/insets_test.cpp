/*
 * Runs compute_insets over a table of arguments, window sizes and safe areas, and tests the number
 * reader leading_number on its own. A fake notch argument wins over the device's safe area, and
 * without one only a mobile device gets insets.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/app/insets.hpp"

namespace drovik::app {
namespace {

using Args = std::vector<std::string>;

TEST(Insets, FromTheFakeNotchOrTheSafeAreaOfAMobileDevice) {
  struct Case {
    const char* name;
    Args args;
    gui::Vec2 window;
    SafeArea safe;
    bool mobile;
    Insets expected;
  };
  // On the 450 x 900 phone a unit is 1.25 pixels: 40 / 1.25 = 32 at the top and (900 - 874) / 1.25
  // = 20.8, rounded to 21, at the bottom. A safe area beyond the window gives 0, not a negative
  // inset. A fake notch sets only the top; its bottom is 34 throughout.
  const Case cases[] = {
      {"desktop", {}, {360, 640}, {0, 640}, false, {0, 0}},
      {"desktop ignores its safe area", {}, {360, 640}, {30, 600}, false, {0, 0}},
      {"fake notch 44", {"--fake-notch=44"}, {360, 640}, {0, 640}, false, {44, 34}},
      {"fake notch 0", {"--fake-notch=0"}, {360, 640}, {0, 640}, false, {0, 34}},
      {"fake notch wins on a phone", {"--fake-notch=20"}, {450, 900}, {40, 874}, true, {20, 34}},
      {"fake notch unrounded", {"--fake-notch=12.5"}, {360, 640}, {0, 640}, false, {12.5, 34}},
      {"text up to a further equals sign", {"--fake-notch=30=7"}, {360, 640}, {}, false, {30, 34}},
      {"not a number counts as 0", {"--fake-notch=abc"}, {360, 640}, {}, false, {0, 34}},
      {"the first one counts",
       {"--x", "--fake-notch=10", "--fake-notch=50"},
       {360, 640},
       {},
       false,
       {10, 34}},
      {"phone 450 x 900", {}, {450, 900}, {40, 874}, true, {32, 21}},
      {"phone safe area larger than the window", {}, {450, 900}, {-10, 950}, true, {0, 0}},
      {"phone window without height", {}, {450, 0}, {40, 874}, true, {0, 0}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(compute_insets(c.args, c.window, c.safe, c.mobile), c.expected) << c.name;
  }
}

TEST(Insets, PhoneBandIsTheCanvasLessBothInsets) {
  const gui::Vec2 window{450, 900};
  const gui::Vec2 canvas = map_canvas(window).canvas;
  EXPECT_EQ(canvas, gui::Vec2(360, 720));
  const Insets insets = compute_insets({}, window, {40, 874}, true);
  // 720 - 32 - 21 = 667.
  EXPECT_EQ(canvas.y - insets.top - insets.bottom, 667);
}

TEST(Insets, LeadingNumberReadsOnlyAPlainDecimal) {
  struct Case {
    const char* text;
    double expected;
  };
  // Reading stops at the first character that does not fit, so 1e3 gives 1 and 0x10 gives 0. Text
  // without a leading number gives 0.
  const Case cases[] = {{"44", 44}, {"44px", 44}, {"-3", -3}, {".5", 0.5}, {"7.", 7},
                        {"1e3", 1}, {"0x10", 0},  {"inf", 0}, {"", 0},     {"+2.25x", 2.25}};
  for (const Case& c : cases) EXPECT_EQ(leading_number(c.text), c.expected) << c.text;
}

}  // namespace
}  // namespace drovik::app
