/*
 * Draws controls and canvas shapes offscreen and checks single pixels, colour counts and colour
 * sets of the result. The drawing tests build a small tree under root(), call draw() for a Frame
 * and compare it with positions worked out by hand. Rectangles are half-open: one at 10 with width
 * 40 covers columns 10 to 49, so 50 is already outside. Colours are compared exactly, which works
 * because edges and text are drawn without smoothing; only the opacity test allows a tolerance.
 */
#include <gtest/gtest.h>

#include <numbers>
#include <vector>

#include "offscreen.hpp"
#include "platform/gui/button.hpp"
#include "platform/gui/canvas.hpp"
#include "platform/gui/label.hpp"
#include "platform/gui/panel.hpp"
#include "platform/gui/root.hpp"
#include "platform/gui/texture_rect.hpp"

namespace drovik::gui {
namespace {

using testing::Frame;
using testing::Pixel;
using testing::pixel_of;

// Channels of 0 and 1 come out as exactly 0 and 255 in a frame, so each colour here has a Pixel
// below that it can be checked against for equality.
constexpr Color RED{1, 0, 0};
constexpr Color GREEN{0, 1, 0};
constexpr Color BLUE{0, 0, 1};
const Pixel BLACK_PX{0, 0, 0};
const Pixel WHITE_PX{255, 255, 255};
const Pixel RED_PX{255, 0, 0};
const Pixel GREEN_PX{0, 255, 0};
const Pixel BLUE_PX{0, 0, 255};

class Drawing : public testing::OffscreenTest {};

TEST_F(Drawing, StyleBoxHasItsOwnBorderOnEachSideWithSquareCorners) {
  StyleBox box;
  box.bg = RED;
  box.border = BLUE;
  box.border_left = 1;
  box.border_top = 2;
  box.border_right = 3;
  box.border_bottom = 5;  // a drop edge
  box.set_margin_all(4);
  auto* panel = root().make<Panel>();
  panel->set_rect({10, 10, 40, 30});
  panel->add_style_override("panel", box);
  const Frame f = draw();
  // Across the middle row: outside, left border, fill, right border, outside.
  EXPECT_EQ(f.at(9, 25), BLACK_PX);
  EXPECT_EQ(f.at(10, 25), BLUE_PX);
  EXPECT_EQ(f.at(11, 25), RED_PX);
  EXPECT_EQ(f.at(46, 25), RED_PX);
  EXPECT_EQ(f.at(47, 25), BLUE_PX);
  EXPECT_EQ(f.at(49, 25), BLUE_PX);
  EXPECT_EQ(f.at(50, 25), BLACK_PX);
  // Down the middle column.
  EXPECT_EQ(f.at(30, 11), BLUE_PX);
  EXPECT_EQ(f.at(30, 12), RED_PX);
  EXPECT_EQ(f.at(30, 34), RED_PX);
  EXPECT_EQ(f.at(30, 35), BLUE_PX);
  EXPECT_EQ(f.at(30, 39), BLUE_PX);
  EXPECT_EQ(f.at(30, 40), BLACK_PX);
  // Square, unsmoothed corners: only the two colours, the corner pixels border-coloured.
  EXPECT_EQ(f.at(10, 10), BLUE_PX);
  EXPECT_EQ(f.at(49, 39), BLUE_PX);
  EXPECT_EQ(f.colours({10, 10, 40, 30}), (std::set<Pixel>{RED_PX, BLUE_PX}));
  // The fill is 36 columns (11..46) by 23 rows (12..34), 828 pixels; by the set above, the rest is
  // border.
  EXPECT_EQ(f.count({10, 10, 40, 30}, RED_PX), (40 - 1 - 3) * (30 - 2 - 5));
  // The content sits inside border and margin.
  EXPECT_EQ(box.content_rect({10, 10, 40, 30}), Rect2(15, 16, 28, 15));
  // Border and margin with no content between them: 12 across and 15 down. The same insets put the
  // content above at 10 + 1 + 4 = 15 and 10 + 2 + 4 = 16.
  EXPECT_EQ(box.minimum_size(), Vec2(1 + 3 + 8, 2 + 5 + 8));
}

TEST_F(Drawing, PressedButtonKeepsItsOuterSizeAndLowersItsCaption) {
  auto theme = std::make_shared<Theme>();
  StyleBox normal;
  normal.bg = BLUE;
  normal.set_border_width_all(2);
  normal.border_bottom = 5;
  normal.set_margin_all(6);
  // Copied once the normal look is complete, so pressed differs only in the three values set
  // below.
  StyleBox pressed = normal;
  pressed.border_top = 5;
  pressed.border_bottom = 2;
  // The top inset grows from 2 + 6 = 8 to 5 + 9 = 14, while the bottom one shrinks from 5 + 6 = 11
  // to 2 + 6 = 8.
  pressed.margin_top = 9;
  theme->set_style("Button", "normal", normal);
  theme->set_style("Button", "hover", normal);
  theme->set_style("Button", "pressed", pressed);
  theme->set_font("Button", "font", small);
  theme->set_font_size("Button", "font_size", 8);
  theme->set_color("Button", "font_pressed_color", WHITE);
  root().set_theme(theme);
  auto* button = root().make<Button>("GO");
  button->set_position({20, 20});
  // Gives the topmost canvas row with a pure white pixel in the searched strip, or -1 if there is
  // none. Each call draws a new frame, so it measures the look of the moment.
  auto first_text_row = [&] {
    const Frame f = draw();
    for (int y = 20; y < 80; ++y) {
      if (f.count({20, static_cast<float>(y), 120, 1}, WHITE_PX) > 0) return y;
    }
    return -1;
  };
  const int resting = first_text_row();
  const Vec2 size = button->size();
  // The caption plus the largest inset of either look on each side: 8 + 8 across, 14 + 11 down.
  EXPECT_EQ(size, small->string_size("GO", 8) + Vec2(16, 25));
  PointerEvent press;
  press.type = PointerType::PRESS;
  press.button = BUTTON_LEFT;
  press.position = {30, 30};
  root().push_pointer(press);
  // The second measurement means something only if the button really shows its pressed look by
  // now.
  ASSERT_EQ(button->draw_mode(), Button::DrawMode::PRESSED);
  const int lowered = first_text_row();
  EXPECT_EQ(button->size(), size);
  EXPECT_GT(lowered, resting) << "the caption moves down with the top border and margin";
}

TEST_F(Drawing, LaterSiblingsAndDeeperControlsDrawOnTop) {
  auto* red = root().make<ColorRect>(RED);
  red->set_rect({0, 0, 50, 50});
  auto* inside = red->make<ColorRect>(WHITE);
  inside->set_rect({0, 0, 10, 10});
  auto* green = root().make<ColorRect>(GREEN);
  green->set_rect({0, 0, 50, 50});
  // All three have depth 0 here, so green, the last in tree order, covers the other two.
  EXPECT_EQ(draw().at(5, 5), GREEN_PX);
  red->set_depth(1);
  EXPECT_EQ(draw().at(5, 5), WHITE_PX) << "the child rides on its holder's depth";
  // Depths add up: inside is now at 1 - 1 = 0 and falls behind its own holder at 1.
  inside->set_depth(-1);
  EXPECT_EQ(draw().at(5, 5), RED_PX);
  EXPECT_EQ(draw().at(25, 25), RED_PX);
}

TEST_F(Drawing, OpacityOfAHolderFadesEverythingInIt) {
  auto* holder = root().make<Control>();
  holder->set_opacity(0.5f);
  auto* square = holder->make<ColorRect>(WHITE);
  square->set_rect({0, 0, 20, 20});
  auto* faint = holder->make<ColorRect>(WHITE);
  faint->set_rect({30, 0, 20, 20});
  faint->set_opacity(0.5f);
  const Frame f = draw();
  // White over black at 0.5 is 127.5 of 255. The second square multiplies 0.5 by 0.5 and lands
  // near 64. The tolerance takes up rounding in the blend.
  EXPECT_NEAR(f.at(10, 10).r, 128, 2);
  EXPECT_NEAR(f.at(40, 10).r, 64, 2);
}

TEST_F(Drawing, PixelTextHasNoInBetweenColoursAndOutlinesRingIt) {
  for (const FontPtr& font : {small, body}) {
    for (int size : {8, 16}) {
      auto* plain = root().make<Label>("Ag8 Wj!");
      plain->set_font(font);
      plain->set_font_size(size);
      plain->set_color(WHITE);
      plain->set_position({10, 10});
      auto* ringed = root().make<Label>("Ag8 Wj!");
      ringed->set_font(font);
      ringed->set_font_size(size);
      ringed->set_color(WHITE);
      ringed->set_outline(4, RED);
      ringed->set_position({10, 60});
      // One frame holds both labels: the plain one is checked in rows 0..49 and the ringed one in
      // rows 50..109.
      const Frame f = draw();
      const std::string at = font->path() + " at " + std::to_string(size);
      EXPECT_EQ(f.colours({0, 0, 360, 50}), (std::set<Pixel>{BLACK_PX, WHITE_PX})) << at;
      EXPECT_GT(f.count({0, 0, 360, 50}, WHITE_PX), 20) << at;
      EXPECT_EQ(f.colours({0, 50, 360, 60}), (std::set<Pixel>{BLACK_PX, WHITE_PX, RED_PX})) << at;
      // The ring covers the outside of every glyph: more red than white.
      EXPECT_GT(f.count({0, 50, 360, 60}, RED_PX), f.count({0, 50, 360, 60}, WHITE_PX)) << at;
      // Marked controls stay in the tree until free_queued() runs; without it the next font and
      // size would be drawn over these labels.
      plain->queue_free();
      ringed->queue_free();
      root().free_queued();
    }
  }
}

TEST_F(Drawing, ClippedTextStaysInsideItsRectangle) {
  auto* label = root().make<Label>("A LINE FAR TOO LONG FOR THE BOX");
  label->set_font(small);
  label->set_font_size(8);
  label->set_color(WHITE);
  label->set_position({10, 10});
  label->set_size({60, 10});
  EXPECT_GT(draw().count({70, 0, 290, 30}, WHITE_PX), 0) << "unclipped, it runs on";
  label->set_clip_text(true);
  label->set_size({60, 10});  // it had grown to its text
  const Frame f = draw();
  EXPECT_EQ(f.count({70, 0, 290, 30}, WHITE_PX), 0);
  EXPECT_GT(f.count({10, 10, 60, 10}, WHITE_PX), 0);
}

TEST_F(Drawing, ShapesFillWhereTheyShould) {
  auto* art = root().make<Control>();
  art->on_draw = [](Canvas& c) {
    c.draw_circle({50, 50}, 20, RED);
    // An L: the notch at the top right stays empty.
    const Vec2 ell[] = {{100, 30}, {120, 30}, {120, 60}, {150, 60}, {150, 80}, {100, 80}};
    c.draw_polygon(ell, GREEN);
    const Vec2 zigzag[] = {{200, 30}, {240, 30}, {240, 70}};
    c.draw_polyline(zigzag, BLUE, 4);
  };
  const Frame f = draw();
  EXPECT_EQ(f.at(50, 50), RED_PX);
  EXPECT_EQ(f.at(50, 32), RED_PX);
  // The pixel is about 22 units from the centre (50, 50), beyond the radius of 20.
  EXPECT_EQ(f.at(34, 34), BLACK_PX) << "outside the circle, inside its box";
  EXPECT_EQ(f.colours({25, 25, 50, 50}), (std::set<Pixel>{BLACK_PX, RED_PX})) << "no smoothing";
  EXPECT_EQ(f.at(110, 50), GREEN_PX);
  EXPECT_EQ(f.at(140, 70), GREEN_PX);
  // This is the notch of the L, at x 120..150 and y 30..60.
  EXPECT_EQ(f.at(140, 40), BLACK_PX);
  EXPECT_EQ(f.at(220, 30), BLUE_PX);
  EXPECT_EQ(f.at(220, 33), BLACK_PX) << "a 4-unit line spans 2 to each side";
  EXPECT_EQ(f.at(240, 50), BLUE_PX);
  EXPECT_EQ(f.at(240, 30), BLUE_PX) << "the bend is filled";
}

TEST_F(Drawing, TexturesStretchRotateAndScaleAboutThePivot) {
  std::vector<std::uint8_t> rgba(4 * 4 * 4, 255);  // 4 x 4 white, left half red
  for (int y = 0; y < 4; ++y) {
    // Clears green and blue in the two left columns; red and alpha keep their 255.
    for (int x = 0; x < 2; ++x) rgba[(y * 4 + x) * 4 + 1] = rgba[(y * 4 + x) * 4 + 2] = 0;
  }
  auto texture = texture_from_rgba(4, 4, rgba);
  ASSERT_TRUE(texture);
  auto* stretched = root().make<TextureRect>(texture);
  stretched->set_rect({0, 0, 40, 20});
  auto* turned = root().make<TextureRect>(texture);
  turned->set_rect({100, 100, 20, 20});
  // The pivot is measured from the control's own corner, so (10, 10) is the middle of a 20 x 20
  // square.
  turned->set_pivot({10, 10});
  turned->set_rotation(std::numbers::pi_v<float> / 4);
  auto* grown = root().make<TextureRect>(texture);
  grown->set_rect({200, 100, 20, 20});
  grown->set_pivot({10, 10});
  grown->set_scale({2, 2});
  const Frame f = draw();
  EXPECT_EQ(f.at(5, 10), RED_PX);
  // Each texel is 10 units wide here, so red ends at x = 20 with no mixed column before the white.
  EXPECT_EQ(f.at(19, 10), RED_PX);
  EXPECT_EQ(f.at(21, 10), WHITE_PX);
  EXPECT_EQ(f.colours({0, 0, 40, 20}), (std::set<Pixel>{RED_PX, WHITE_PX})) << "sampled nearest";
  // Turned by 45 degrees about its centre (110, 110): a diamond reaching 14 units out.
  EXPECT_NE(f.at(110, 98), BLACK_PX);
  // The unturned square at 100..120 would cover this pixel, so black here shows the turn.
  EXPECT_EQ(f.at(101, 101), BLACK_PX);
  // Twice the size about its centre (210, 110): 190..230 x 90..130.
  EXPECT_EQ(f.at(192, 92), RED_PX);
  EXPECT_EQ(f.at(228, 128), WHITE_PX);
  EXPECT_EQ(f.at(188, 110), BLACK_PX);
}

TEST_F(Drawing, PackagedTexturesAreLoadedOnce) {
  const auto first = load_resource_texture("assets/ui/coin.png");
  ASSERT_TRUE(first);
  // This compares pointers: the second load hands back the same texture object. A path that does
  // not exist gives null.
  EXPECT_EQ(load_resource_texture("assets/ui/coin.png"), first);
  EXPECT_EQ(load_resource_texture("assets/ui/no-such-icon.png"), nullptr);
}

}  // namespace
}  // namespace drovik::gui
