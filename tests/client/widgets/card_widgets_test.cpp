/*
 * Drives card widgets inside a screen harness and checks their taps, sizes, animation and drawn
 * pixels. The tap tests put a card over a button and count which of the two reacts. The kind mark
 * test renders two frames to image files, one before and one after the setting is switched on, and
 * compares single pixels with the expected shape and colours. The fan test recomputes the
 * placement of five cards frame by frame from the harness clock.
 */
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "client/services/cards.hpp"
#include "client/services/store.hpp"
#include "client/services/ui_theme.hpp"
#include "client/widgets/card_fan.hpp"
#include "client/widgets/card_view.hpp"
#include "client/widgets/kind_mark.hpp"
#include "platform/gui/button.hpp"
#include "tests/client/support/screen_harness.hpp"
#include "tests/client/ui/probe_screen.hpp"

namespace drovik {
namespace {

using test::ProbeScreen;

// A card at (100, 200) on the canvas, 45 x 72 at scale 1.5, over a button that covers it.
struct CardOnAButton {
  test::ScreenHarness h;
  CardView* card = nullptr;
  int taps = 0;
  int button_presses = 0;

  // The callbacks capture this and count into its members, so the object must stay where it was
  // constructed.
  explicit CardOnAButton(bool interactive) {
    h.show(std::make_unique<ProbeScreen>("cards", [this, interactive](ProbeScreen& s) {
      auto under = s.button("UNDER");
      // The button spans x 80 to 180 and y 180 to 300, the card x 100 to 145 and y 200 to 272. A
      // point such as (120, 230) is therefore inside both, and the counters tell which one took
      // it.
      under->set_rect({80, 180, 100, 120});
      under->pressed.connect(under->life(), [this] { ++button_presses; });
      // Added before the card, so the card lies on top and has the first claim on a press.
      s.add_child(std::move(under));
      auto view = CardView::make(7, 1.5);
      view->set_position({100, 200});
      view->set_interactive(interactive);
      view->tapped.connect(view->life(), [this](CardView&) { ++taps; });
      // The screen takes ownership; card is a borrowed pointer for the tests to switch the view
      // later.
      card = s.add_child(std::move(view));
    }));
    h.run_for(0.3);  // past the input guard
  }
};

TEST(CardView, TapRule) {
  struct Case {
    const char* what;
    std::vector<gui::Vec2> path;  // press at the first point, moves, release at the last
    int taps;
  };
  // x 200 is right of both the card and the button. The last two cases leave the card in the same
  // way and differ in where the pointer is let go: what counts is the release point, not the path
  // to it.
  const Case cases[] = {
      {"tap in place", {{120, 230}, {120, 230}}, 1},
      {"released outside", {{120, 230}, {200, 230}, {200, 230}}, 0},
      {"slid off and back", {{120, 230}, {200, 230}, {125, 240}}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CardOnAButton f(true);
    f.h.press(c.path.front());
    f.h.step();
    // Sends just the points between the first and the last, so a path of two points skips the
    // loop. Writing i + 1 on the left avoids subtracting from an unsigned size.
    for (std::size_t i = 1; i + 1 < c.path.size(); ++i) {
      f.h.move(c.path[i]);
      f.h.step();
    }
    // The last move and the release share a frame, so the card has to judge the release by its new
    // position, not by that of the frame before.
    f.h.move(c.path.back());
    f.h.release(c.path.back());
    f.h.step();
    EXPECT_EQ(f.taps, c.taps);
    EXPECT_EQ(f.button_presses, 0) << "an interactive card keeps its presses";
  }
}

TEST(CardView, ACardThatDoesNotReactLetsTapsThrough) {
  CardOnAButton f(false);
  f.h.tap({120, 230});
  EXPECT_EQ(f.taps, 0);
  EXPECT_EQ(f.button_presses, 1);
  // Switched on, it takes the tap itself.
  f.card->set_interactive(true);
  f.h.tap({120, 230});
  EXPECT_EQ(f.taps, 1);
  EXPECT_EQ(f.button_presses, 1);
}

TEST(CardView, SizeImageBadgeAndPulse) {
  test::ScreenHarness h;
  struct Case {
    double scale;
    bool high_res;
  };
  // 1.4 is the lowest scale that uses the high resolution image and 1.39 falls just short of it. A
  // card is 30 x 48 at scale 1, so at 1.4 it measures 42 x 67.2.
  for (const Case& c : {Case{1.4, true}, Case{1.39, false}, Case{2.0, true}, Case{0.375, false}}) {
    auto view = CardView::make(3, c.scale);
    EXPECT_EQ(view->uses_high_res(), c.high_res) << c.scale;
    EXPECT_FLOAT_EQ(view->size().x, static_cast<float>(Cards::W * c.scale));
    EXPECT_FLOAT_EQ(view->size().y, static_cast<float>(Cards::H * c.scale));
    // The pivot is the centre of the scaled size, so it has to follow the scale as well.
    EXPECT_EQ(view->pivot(), view->size() * 0.5f);
  }
  EXPECT_EQ(CardView::badge_width("x2"), 22.0f);
  EXPECT_EQ(CardView::badge_width("3"), 14.0f);

  // The pulse clock runs only while the card glows or is picked.
  CardView* plain = h.root().add_child(CardView::make(3));
  CardView* glowing = h.root().add_child(CardView::make(3));
  glowing->glow = true;
  h.step(6);
  EXPECT_EQ(plain->pulse(), 0.0);
  EXPECT_NEAR(glowing->pulse(), 6 * test::ScreenHarness::FRAME, 1e-9);
  glowing->glow = false;
  h.step(3);
  // The clock keeps its 0.1 s when the glow ends: a reset would give 0 and a clock that ran on
  // would give 0.15.
  EXPECT_NEAR(glowing->pulse(), 6 * test::ScreenHarness::FRAME, 1e-9);
}

// A captured frame read back, one pixel a canvas unit (the harness's 360 x 640 window).
class CapturedFrame {
 public:
  explicit CapturedFrame(test::ScreenHarness& h, const std::string& name) {
    const std::string path = test::ScreenHarness::out_path(name);
    // A constructor cannot use the ASSERT macros, since they return from the function. A failed
    // capture or load is recorded here, and the caller stops on loaded().
    EXPECT_TRUE(h.capture(path));
    SDL_Surface* loaded = IMG_Load(path.c_str());
    // RGBA32 puts the bytes in the order red, green, blue, alpha on any platform, which the byte
    // arithmetic in is() depends on.
    if (loaded) _image = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
  }
  ~CapturedFrame() { SDL_FreeSurface(_image); }
  CapturedFrame(const CapturedFrame&) = delete;
  CapturedFrame& operator=(const CapturedFrame&) = delete;

  bool loaded() const { return _image != nullptr; }
  bool is(gui::Vec2 at, gui::Color c) const {
    // A row is pitch bytes long, which may be more than width * 4 because of padding. Fractions of
    // the position are cut off, and the point must lie inside the frame.
    const auto* p = static_cast<const Uint8*>(_image->pixels) +
                    static_cast<int>(at.y) * _image->pitch + static_cast<int>(at.x) * 4;
    const int want[] = {static_cast<int>(std::lround(c.r * 255.0f)),
                        static_cast<int>(std::lround(c.g * 255.0f)),
                        static_cast<int>(std::lround(c.b * 255.0f))};
    for (int i = 0; i < 3; ++i) {
      // One step of 255 is allowed for rounding between the colour as floats and the stored bytes.
      // Alpha is not compared.
      if (std::abs(p[i] - want[i]) > 1) return false;
    }
    return true;
  }

 private:
  SDL_Surface* _image = nullptr;
};

// Every kind has its own shape (colour alone would not tell them apart for everyone), drawn in
// the card's bottom-left corner only while the player has kind marks on.
TEST(CardView, KindMarksTellEveryKindByItsShapeOnlyWhenTurnedOn) {
  struct Case {
    int card;
    KindMark mark;
  };
  // Several kinds have two sample cards, and the ids -1 and 99 stand for cards without a kind.
  const Case cases[] = {
      {0, KindMark::BRIGHT},        {4, KindMark::ANIMAL},        {32, KindMark::ANIMAL},
      {1, KindMark::RED_RIBBON},    {21, KindMark::BLUE_RIBBON},  {37, KindMark::BLUE_RIBBON},
      {13, KindMark::PLAIN_RIBBON}, {46, KindMark::PLAIN_RIBBON}, {2, KindMark::JUNK},
      {41, KindMark::DOUBLE_JUNK},  {47, KindMark::DOUBLE_JUNK},  {48, KindMark::BONUS},
      {-1, KindMark::NONE},         {99, KindMark::NONE},
  };
  test::ScreenHarness h;
  for (const Case& c : cases) EXPECT_EQ(kind_mark_of(c.card), c.mark) << c.card;
  std::set<std::string> shapes;
  for (const KindMark mark :
       {KindMark::BRIGHT, KindMark::ANIMAL, KindMark::RED_RIBBON, KindMark::BLUE_RIBBON,
        KindMark::PLAIN_RIBBON, KindMark::JUNK, KindMark::DOUBLE_JUNK, KindMark::BONUS}) {
    // Joining the rows turns a shape into one string, so the set drops duplicates and its size is
    // the number of different shapes.
    std::string rows;
    for (const char* row : kind_mark_shape(mark)) rows += row;
    shapes.insert(rows);
  }
  EXPECT_EQ(shapes.size(), 8u) << "no two kinds share a shape";

  // One card of each kind at scale 2, where a grid cell is 2 x 2 pixels.
  const int shown[] = {0, 4, 1, 21, 13, 2, 41, 48};
  std::vector<CardView*> views;
  for (std::size_t i = 0; i < std::size(shown); ++i) {
    CardView* view = h.root().add_child(CardView::make(shown[i], 2.0));
    // Five cards to a row: each is 60 x 96 at scale 2, so steps of 70 and 110 leave gaps of 10 and
    // 14 and no card covers another's mark. Index 6, for example, lands in column 1 of the second
    // row at (74, 210).
    view->set_position(
        {4.0f + 70.0f * static_cast<float>(i % 5), 100.0f + 110.0f * static_cast<float>(i / 5)});
    views.push_back(view);
  }
  // Whether every cell of a card's mark shows its shape: filled cells in the kind's colour, the
  // others in ink.
  auto mark_drawn = [](const CapturedFrame& frame, const CardView& view) {
    const KindMark mark = kind_mark_of(view.id);
    // The corner is given for scale 1, so it is multiplied by the scale of 2 used for these cards
    // before it is turned into a canvas position.
    const gui::Vec2 corner = view.to_canvas(CardView::kind_mark_corner() * 2.0f);
    if (!frame.is(corner, UiTheme::INK)) return false;
    const auto& shape = kind_mark_shape(mark);
    for (int row = 0; row < KIND_MARK_GRID; ++row) {
      for (int col = 0; col < KIND_MARK_GRID; ++col) {
        // The + 1 steps over a border of ink one cell wide: the cell at row 0, column 0 starts 2
        // pixels right of and below the corner. One pixel stands for the whole 2 x 2 cell.
        const gui::Vec2 cell = corner + gui::Vec2{2.0f * (col + 1), 2.0f * (row + 1)};
        const bool filled = shape[static_cast<std::size_t>(row)][col] == '#';
        if (!frame.is(cell, filled ? kind_mark_color(mark) : UiTheme::INK)) return false;
      }
    }
    return true;
  };
  {
    // Taken before the setting is touched, so it shows the default. The inner scope frees this
    // image before the second one is made.
    const CapturedFrame off(h, "kind_marks_off.png");
    ASSERT_TRUE(off.loaded());
    for (const CardView* view : views) EXPECT_FALSE(mark_drawn(off, *view)) << "off by default";
  }
  // The setting must be in place before the next capture, because the marks are looked for in the
  // frame drawn from then on.
  store().data["kind_marks"] = true;
  const CapturedFrame on(h, "kind_marks_on.png");
  ASSERT_TRUE(on.loaded());
  for (const CardView* view : views) EXPECT_TRUE(mark_drawn(on, *view)) << view->id;
}

TEST(CardFan, FiveCardsSteppedTiltedAndBobbingByWholeUnits) {
  test::ScreenHarness h;
  CardFan* fan = CardFan::add_to(h.root(), {180, 300}, 2.0);
  EXPECT_EQ(fan->position(), gui::Vec2(180, 300));
  EXPECT_EQ(fan->mouse_filter(), gui::MouseFilter::IGNORE);
  ASSERT_EQ(fan->child_count(), 5u);
  const int ids[] = {0, 8, 28, 40, 44};
  const float w = 60, h_card = 96;
  for (int frame = 0; frame < 40; ++frame) {
    h.step();
    // The step comes first, so after pass 0 the fan's clock already stands at one frame.
    const double clock = (frame + 1) * test::ScreenHarness::FRAME;
    for (int i = 0; i < 5; ++i) {
      auto* card = dynamic_cast<CardView*>(fan->child(static_cast<std::size_t>(i)));
      ASSERT_NE(card, nullptr);
      EXPECT_EQ(card->id, ids[i]);
      EXPECT_EQ(card->mouse_filter(), gui::MouseFilter::IGNORE);
      // Positions are relative to the fan and name the card's left edge: -90, -60, -30, 0 and 30,
      // which puts the middle card's centre on the fan's own position.
      EXPECT_FLOAT_EQ(card->position().x, -w / 2 + (i - 2) * 30.0f);
      EXPECT_FLOAT_EQ(card->rotation(), static_cast<float>((i - 2) * 0.16));
      // The bob is rounded before it is added, so cards jump by whole units between -2 and 2. The
      // 0.7 per card shifts the phase: in the first pass card 0 has a bob of 0 while card 2 has 2
      // and stands at y -48 + 0 + 2 = -46.
      const double bob = std::round(2.0 * std::sin(2.0 * clock + 0.7 * i));
      EXPECT_FLOAT_EQ(card->position().y,
                      -h_card / 2 + static_cast<float>(std::abs(i - 2) * 6 + bob))
          << "card " << i << " frame " << frame;
    }
  }
}

}  // namespace
}  // namespace drovik
