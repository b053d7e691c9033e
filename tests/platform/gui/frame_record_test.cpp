// Which pixels a frame changed, told by comparing its draw calls with the frame drawn before.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>

#include "offscreen.hpp"
#include "platform/gui/canvas.hpp"
#include "platform/gui/frame_record.hpp"
#include "platform/gui/texture.hpp"

namespace drovik::gui {
namespace {

using Box = FrameRecord::Box;

class FrameRecordTest : public testing::OffscreenTest {
 protected:
  // The calls `paint` makes, recorded at one unit a window pixel.
  FrameRecord record(const std::function<void(Canvas&)>& paint) {
    FrameRecord out;
    Canvas canvas(app().renderer(), &out);
    paint(canvas);
    return out;
  }
  static constexpr Box WINDOW{0, 0, 360, 640};
};

bool holds(const std::vector<Box>& boxes, const Box& box) {
  for (const Box& b : boxes) {
    if (b.contains(box)) return true;
  }
  return false;
}

TEST_F(FrameRecordTest, TheSameCallsChangeNothing) {
  auto paint = [](Canvas& c) {
    c.draw_rect({0, 0, 360, 640}, Color{0.1f, 0.2f, 0.3f, 1.0f});
    c.push_clip({10, 10, 100, 100});
    c.draw_circle({50, 50}, 30, Color{1, 0, 0, 0.5f});
    c.pop_clip();
  };
  const FrameRecord before = record(paint), after = record(paint);
  const auto changed = after.damage_since(before, WINDOW);
  ASSERT_TRUE(changed);
  EXPECT_TRUE(changed->empty());
}

TEST_F(FrameRecordTest, AMovedOrRecolouredCallChangesWhereItWasAndWhereItIs) {
  auto paint = [](Vec2 at, float alpha) {
    return [=](Canvas& c) {
      c.draw_rect({0, 0, 360, 640}, Color{0.1f, 0.2f, 0.3f, 1.0f});
      c.draw_rect({at.x, at.y, 4, 4}, Color{1, 1, 1, alpha});
      // The rest of a screen, away from the dot.
      for (int i = 0; i < 8; ++i) c.draw_rect({300, 10.0f * i, 5, 5}, Color{0, 1, 0, 1});
    };
  };
  const FrameRecord before = record(paint({20, 30}, 1.0f));
  const auto moved = record(paint({200, 300}, 1.0f)).damage_since(before, WINDOW);
  ASSERT_TRUE(moved);
  EXPECT_TRUE(holds(*moved, {20, 30, 24, 34}));
  EXPECT_TRUE(holds(*moved, {200, 300, 204, 304}));
  EXPECT_FALSE(holds(*moved, {100, 100, 101, 101}));  // the backdrop between them is the same
  const auto faded = record(paint({20, 30}, 0.5f)).damage_since(before, WINDOW);
  ASSERT_TRUE(faded);
  EXPECT_TRUE(holds(*faded, {20, 30, 24, 34}));
  EXPECT_FALSE(holds(*faded, {200, 300, 204, 304}));
}

TEST_F(FrameRecordTest, AChangeOverAScaledTextureHoldsTheWholeTexture) {
  const std::vector<std::uint8_t> rgba(4 * 4 * 4, 200);
  const TexturePtr texture = texture_from_rgba(4, 4, rgba);
  ASSERT_TRUE(texture);
  auto paint = [&](float dot_x) {
    return [&, dot_x](Canvas& c) {
      c.draw_texture_rect(*texture, {100.5f, 100, 37, 23});  // scaled, at a fraction
      c.draw_rect({dot_x, 110, 2, 2}, Color{1, 0, 0, 1});
    };
  };
  const auto changed = record(paint(110)).damage_since(record(paint(112)), WINDOW);
  ASSERT_TRUE(changed);
  // Cut by a clip its pixels could move: it is drawn whole or not at all.
  EXPECT_TRUE(holds(*changed, {101, 100, 137, 123}));
}

TEST_F(FrameRecordTest, CallsThatComeOrGoChangeOnlyWhatLiesBetweenTheCommonEnds) {
  auto paint = [](bool extra) {
    return [=](Canvas& c) {
      c.draw_rect({0, 0, 10, 10}, Color{1, 0, 0, 1});
      if (extra) c.draw_rect({50, 50, 10, 10}, Color{0, 1, 0, 1});
      c.draw_rect({300, 600, 10, 10}, Color{0, 0, 1, 1});
    };
  };
  const auto changed = record(paint(true)).damage_since(record(paint(false)), WINDOW);
  ASSERT_TRUE(changed);
  EXPECT_TRUE(holds(*changed, {50, 50, 60, 60}));
  EXPECT_FALSE(holds(*changed, {0, 0, 10, 10}));
  EXPECT_FALSE(holds(*changed, {300, 600, 310, 610}));
}

TEST_F(FrameRecordTest, TooMuchChangeIsTheWholeFrame) {
  auto dots = [](float shift) {
    return [=](Canvas& c) {
      for (int i = 0; i < static_cast<int>(FrameRecord::MAX_BOXES) + 1; ++i) {
        c.draw_rect({shift + 5.0f * i, 5, 2, 2}, Color{1, 1, 1, 1});
      }
    };
  };
  EXPECT_FALSE(record(dots(1)).damage_since(record(dots(0)), WINDOW));
  auto cover = [](float alpha) {
    return [=](Canvas& c) { c.draw_rect({0, 0, 360, 640}, Color{1, 1, 1, alpha}); };
  };
  EXPECT_FALSE(record(cover(0.5f)).damage_since(record(cover(1.0f)), WINDOW));
  // Many small changes over one big call would draw that call again and again.
  const std::vector<std::uint8_t> sky(360 * 640 * 4, 90);
  const TexturePtr whole = texture_from_rgba(360, 640, sky);
  ASSERT_TRUE(whole);
  auto stars = [&](float shift) {
    return [&, shift](Canvas& c) {
      c.draw_texture_rect(*whole, {0, 0, 360, 640});  // one to one: cut exactly
      for (int i = 0; i < 3; ++i) c.draw_rect({shift + 90.0f * i, 50, 2, 2}, Color{1, 1, 1, 1});
    };
  };
  EXPECT_FALSE(record(stars(1)).damage_since(record(stars(0)), WINDOW));
  // A new background colour changes every pixel.
  FrameRecord blue = record(cover(1.0f)), red = record(cover(1.0f));
  blue.set_background({0, 0, 255, 255});
  red.set_background({255, 0, 0, 255});
  EXPECT_FALSE(red.damage_since(blue, WINDOW));
}

}  // namespace
}  // namespace drovik::gui
