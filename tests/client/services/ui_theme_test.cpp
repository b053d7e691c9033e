/*
 * Checks UiTheme's colour arithmetic, its style boxes and the looks it puts on controls. The first
 * three tests compare returned values and need no app. The others open a ScreenHarness, make
 * controls under its root, and read back the style, font or size each control ends up with.
 */
#include <gtest/gtest.h>

#include <memory>

#include "client/services/ui_theme.hpp"
#include "platform/gui/button.hpp"
#include "platform/gui/label.hpp"
#include "platform/gui/panel.hpp"
#include "tests/client/support/screen_harness.hpp"

namespace drovik {
namespace {

// Compares channel by channel within 1e-6, because float blending leaves rounding residue that
// exact equality would reject.
void expect_near(gui::Color got, gui::Color want) {
  EXPECT_NEAR(got.r, want.r, 1e-6);
  EXPECT_NEAR(got.g, want.g, 1e-6);
  EXPECT_NEAR(got.b, want.b, 1e-6);
  EXPECT_NEAR(got.a, want.a, 1e-6);
}

// Lightening moves a channel that fraction of the way to 1: 0.2 + 0.8 * 0.5 = 0.6. Darkening
// scales it: 0.2 * 0.75 = 0.15. Blending goes part way to the second colour: 0.2 to 0 by half is
// 0.1. Alpha stays 0.4 throughout, even when the second colour has alpha 1.
TEST(Theme, ColourOperationsKeepAlpha) {
  const gui::Color c{0.5f, 0.2f, 1.0f, 0.4f};
  expect_near(UiTheme::lighten(c, 0.5f), {0.75f, 0.6f, 1.0f, 0.4f});
  expect_near(UiTheme::darken(c, 0.25f), {0.375f, 0.15f, 0.75f, 0.4f});
  expect_near(UiTheme::blend(c, {1.0f, 0.0f, 0.0f, 1.0f}, 0.5f), {0.75f, 0.1f, 0.5f, 0.4f});
  EXPECT_EQ(UiTheme::BG, gui::Color::hex("#0f1020"));
  EXPECT_EQ(UiTheme::RED, gui::Color::hex("#d8343c"));
}

TEST(Theme, BoxDefaultsAndTheDropEdge) {
  const gui::StyleBox plain = UiTheme::box(UiTheme::PANEL);
  EXPECT_EQ(plain.border, UiTheme::INK);
  EXPECT_EQ(plain.border_left, 2);
  EXPECT_EQ(plain.border_top, 2);
  EXPECT_EQ(plain.border_bottom, 2);
  EXPECT_EQ(plain.margin_left, 6);
  // A drop edge alone: the only border is 3 units at the bottom.
  const gui::StyleBox edge = UiTheme::box(UiTheme::PANEL, UiTheme::INK, 0, 3, 0);
  EXPECT_EQ(edge.border_left + edge.border_top + edge.border_right, 0);
  EXPECT_EQ(edge.border_bottom, 3);
}

TEST(Theme, APressedButtonKeepsItsOuterSize) {
  auto looks = UiTheme::button_styles(UiTheme::ACCENT);
  const gui::StyleBox& normal = looks.at("normal");
  const gui::StyleBox& pressed = looks.at("pressed");
  // The drop edge moves from the bottom border to the top one: the face keeps its outer edges.
  EXPECT_EQ(normal.border_top, 2);
  // The plain border of 2 plus the drop edge of 3.
  EXPECT_EQ(normal.border_bottom, 5);
  EXPECT_EQ(pressed.border_top, 5);
  EXPECT_EQ(pressed.border_bottom, 2);
  // Margins count from the outer edge, so the caption sinks by the same 3 units.
  for (const char* state : {"normal", "hover", "disabled"}) {
    const gui::StyleBox& look = looks.at(state);
    EXPECT_EQ(look.inset_left(), 6) << state;
    EXPECT_EQ(look.inset_top(), 6) << state;
    EXPECT_EQ(look.inset_right(), 6) << state;
    EXPECT_EQ(look.inset_bottom(), 6) << state;
  }
  // The top inset is 6 + 3 = 9 while the bottom one stays 6, so the pressed look needs 15 units of
  // height around the caption where the normal look needs 12.
  EXPECT_EQ(pressed.inset_top(), 9);
  EXPECT_EQ(pressed.inset_bottom(), 6);
  EXPECT_EQ(pressed.inset_left(), 6);
  expect_near(looks.at("hover").bg, UiTheme::lighten(UiTheme::ACCENT, 0.12f));
  expect_near(pressed.bg, UiTheme::darken(UiTheme::ACCENT, 0.15f));
  expect_near(looks.at("disabled").bg, UiTheme::darken(UiTheme::ACCENT, 0.45f));
  EXPECT_FALSE(looks.at("focus").draw_center);
}

TEST(Theme, ButtonsFitTheSizesTheScreensLayOut) {
  test::ScreenHarness h;
  struct Case {
    int caption_size;
    float height;  // as laid out: the popup's OK, the top bar's back button, a small button
  };
  for (const Case c : {Case{16, 34}, Case{12, 30}, Case{8, 24}}) {
    auto* button = h.root().make<gui::Button>("OK");
    ui_theme().style_button(*button, UiTheme::GOOD, c.caption_size);
    // One unit of slack is allowed, so a caption of size 16 may need up to 35 units in a row laid
    // out at 34.
    EXPECT_LE(button->minimum_size().y, c.height + 1) << c.caption_size;
  }
}

// The pressed look has taller insets than the normal one. A minimum size taken from the current
// look would grow by 3 during a press and disturb the layout around the button.
TEST(Theme, AButtonHoldingItsPressIsNoBiggerThanBefore) {
  test::ScreenHarness h;
  auto* button = h.root().make<gui::Button>("PLAY");
  button->set_position({100, 100});
  // Starting at exactly the minimum leaves no spare room, so growth of the minimum could not hide
  // inside a larger size.
  button->set_size(button->minimum_size());
  const gui::Vec2 before = button->minimum_size();
  h.press({110, 105});
  // The press is only queued until a frame routes it.
  h.step();
  // Stops the test here if the press missed, since the size checks below would then pass without
  // proving anything.
  ASSERT_EQ(button->draw_mode(), gui::Button::DrawMode::PRESSED);
  EXPECT_EQ(button->minimum_size(), before);
  EXPECT_EQ(button->size(), before);
}

TEST(Theme, TheInstalledThemeStylesEveryControl) {
  test::ScreenHarness h;
  const UiTheme& theme = ui_theme();
  ASSERT_NE(theme.font_small(), nullptr);
  ASSERT_NE(theme.font_body(), nullptr);

  auto* button = h.root().make<gui::Button>("OK");
  // No style call has been made on this button, so these values come from the installed theme.
  EXPECT_EQ(button->get_style("normal").bg, UiTheme::ACCENT);
  EXPECT_EQ(button->get_color("font_hover_color"), UiTheme::WHITE);
  EXPECT_EQ(button->get_color("font_disabled_color"), UiTheme::MUTED);
  EXPECT_EQ(button->get_constant("outline_size"), 4);
  EXPECT_EQ(button->get_font(), theme.font_body());
  EXPECT_EQ(button->get_font_size(), 16);
  // Restyled for one button only, and again to show a selected tab.
  theme.style_button(*button, UiTheme::GOOD, 8);
  // The second call has to replace both the colour and the caption size of the first.
  theme.style_button(*button, UiTheme::GOLD, 12);
  EXPECT_EQ(button->get_style("normal").bg, UiTheme::GOLD);
  EXPECT_EQ(button->get_font_size(), 12);
  // A button made afterwards still has the accent colour, which shows that style_button changed
  // one control and not the shared theme.
  EXPECT_EQ(h.root().make<gui::Button>("B")->get_style("normal").bg, UiTheme::ACCENT);

  auto* panel = h.root().make<gui::Panel>();
  EXPECT_EQ(panel->get_style("panel").bg, UiTheme::PANEL);
  EXPECT_EQ(panel->get_style("panel").border_bottom, 5);
  EXPECT_EQ(panel->get_style("panel").margin_top, 8);

  auto label = theme.label("Hi");
  EXPECT_EQ(label->get_font(), theme.font_body());
  EXPECT_EQ(label->get_font_size(), 16);
  EXPECT_EQ(label->get_color("font_color"), UiTheme::TEXT);
  auto tag = theme.label("TAG", 8, UiTheme::GOLD, true);
  EXPECT_EQ(tag->get_font(), theme.font_small());
  EXPECT_EQ(tag->get_color("font_color"), UiTheme::GOLD);
  // The move leaves `label` empty, so the check below reaches the control through the root's last
  // child.
  h.root().add_child(std::move(label));
  EXPECT_EQ(h.root().children().back()->get_constant("outline_size"), 4);
}

}  // namespace
}  // namespace drovik
