/*
 * Builds the fonts and the theme the demo screen is drawn with. Almost every box comes from one
 * helper that makes a flat fill with a border and an optional thicker bottom edge, which gives
 * buttons and panels their raised look. The fonts are loaded and linked first, then the theme is
 * filled in by control type and state, and both are handed back together. A font that fails to
 * load is left null for the caller to check.
 */
#include "platform/demo/demo_theme.hpp"

#include "platform/core/args.hpp"

namespace drovik::demo {

using namespace palette;

gui::StyleBox flat_box(gui::Color fill, gui::Color border, int border_w, int drop, float margin) {
  gui::StyleBox box;
  box.bg = fill;
  box.border = border;
  box.set_border_width_all(border_w);
  // Must follow set_border_width_all(), which would overwrite it. Border 2 and drop 3 give a
  // bottom edge of 5.
  box.border_bottom = border_w + drop;
  box.set_margin_all(margin);
  return box;
}

DemoLook make_demo_look() {
  DemoLook look;
  look.small = gui::Font::load_resource("assets/fonts/PressStart2P-Regular.ttf");
  look.body = gui::Font::load_resource("assets/fonts/PixelifySans.ttf");
  // The link goes one way: characters missing from the body font are looked up in the small one.
  if (look.body && look.small) look.body->add_fallback(look.small);
  // The switch keeps the machine's own fonts out, so text doesn't depend on what is installed
  // there.
  const bool system = !core::has_arg("--no-system-fonts");
  if (look.small) look.small->set_allow_system_fallback(system);
  if (look.body) look.body->set_allow_system_fallback(system);
  gui::fallback_theme().set_default_font(look.body);

  auto t = std::make_shared<gui::Theme>();
  t->set_default_font(look.body);
  t->set_default_font_size(16);
  const gui::Color base = ACCENT;
  t->set_style("Button", "normal", flat_box(base, INK, 2, 3, 6));
  t->set_style("Button", "hover", flat_box(base.lightened(0.12f), INK, 2, 3, 6));
  gui::StyleBox pressed = flat_box(base.darkened(0.15f), INK, 2, 0, 6);
  // The raised button has 2 on top and 5 below; this one has 5 and 2. The total stays 7 while the
  // face moves down by 3, and the top margin grows from 6 to 9 to take the label with it.
  pressed.border_top = 5;
  pressed.margin_top = 9;
  t->set_style("Button", "pressed", pressed);
  t->set_style("Button", "disabled", flat_box(base.darkened(0.45f), INK, 2, 3, 6));
  gui::StyleBox none;
  // With no centre and a fully transparent border, the focus box leaves the button's look
  // unchanged.
  none.draw_center = false;
  none.border.a = 0;
  t->set_style("Button", "focus", none);
  t->set_color("Button", "font_color", TEXT);
  t->set_color("Button", "font_hover_color", gui::WHITE);
  t->set_color("Button", "font_pressed_color", TEXT);
  t->set_color("Button", "font_disabled_color", MUTED);
  t->set_color("Button", "font_outline_color", INK);
  t->set_constant("Button", "outline_size", 4);
  t->set_style("Panel", "panel", flat_box(PANEL, INK, 2, 3, 8));
  t->set_style("PanelContainer", "panel", flat_box(PANEL, INK, 2, 3, 8));
  t->set_color("Label", "font_color", TEXT);
  t->set_color("Label", "font_outline_color", INK);
  t->set_constant("Label", "outline_size", 4);
  t->set_style("ProgressBar", "background", flat_box(INK, INK, 1, 0, 0));
  t->set_style("ProgressBar", "fill", flat_box(GOOD, INK, 0, 0, 0));
  t->set_style("LineEdit", "normal", flat_box(gui::Color::hex("#0c0b1a"), EDGE, 2, 0, 8));
  // Differs from the normal box in border colour alone; equal widths and margins keep the text
  // still when focus arrives.
  t->set_style("LineEdit", "focus", flat_box(gui::Color::hex("#0c0b1a"), GOLD, 2, 0, 8));
  t->set_color("LineEdit", "font_color", TEXT);
  t->set_color("LineEdit", "font_placeholder_color", MUTED);
  t->set_color("LineEdit", "caret_color", GOLD);
  t->set_style("HSlider", "slider", flat_box(INK, INK, 1, 0, 0));
  t->set_style("HSlider", "grabber_area", flat_box(GEM, INK, 0, 0, 0));
  t->set_color("HSlider", "grabber", GOLD);
  t->set_style("VScrollBar", "scroll", flat_box(INK, INK, 0, 0, 0));
  t->set_style("VScrollBar", "grabber", flat_box(MUTED, INK, 0, 0, 0));
  t->set_style("VScrollBar", "grabber_highlight", flat_box(EDGE, INK, 0, 0, 0));
  t->set_style("VScrollBar", "grabber_pressed", flat_box(EDGE, INK, 0, 0, 0));
  look.theme = t;
  return look;
}

}  // namespace drovik::demo
