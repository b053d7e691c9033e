/*
 * Turns the palette and two pixel fonts into one shared theme and into helpers for single
 * controls. The constructor loads the fonts, links them and then fills the theme, since the theme
 * takes the body font as its default; install() hands the finished theme to the display. Themed
 * buttons and singly styled ones go through button_styles(), so their geometry agrees. A font may
 * be null after loading, which is why each use of one is guarded.
 */
#include "client/services/ui_theme.hpp"

#include <algorithm>

#include "client/services/body_digits.hpp"
#include "client/services/number_format.hpp"
#include "client/services/service_slot.hpp"
#include "platform/core/args.hpp"
#include "platform/gui/button.hpp"
#include "platform/gui/label.hpp"
#include "platform/gui/root.hpp"

namespace drovik {

namespace {

constexpr int BUTTON_BORDER = 2;
constexpr int BUTTON_DROP = 3;
constexpr int BUTTON_PAD = 6;
constexpr int OUTLINE = 4;

// A button's inner margin is counted from its outer edge, with the border inside it: the drop
// edge takes its units from the margin instead of adding to the button. So a size-16 caption fits
// the 34-unit buttons and a size-12 one the 30-unit back button that the screens lay out.
gui::StyleBox button_look(gui::Color face, int drop) {
  // The bottom border already includes the drop, so the margins differ by side: with a drop of 3
  // the sides get 6 - 2 = 4 and the bottom 6 - 5 = 1. The clamp at 0 keeps a border thicker than
  // the pad from giving a negative margin.
  gui::StyleBox out = UiTheme::box(face, UiTheme::INK, BUTTON_BORDER, drop, BUTTON_PAD);
  out.margin_left = static_cast<float>(std::max(BUTTON_PAD - out.border_left, 0));
  out.margin_top = static_cast<float>(std::max(BUTTON_PAD - out.border_top, 0));
  out.margin_right = static_cast<float>(std::max(BUTTON_PAD - out.border_right, 0));
  out.margin_bottom = static_cast<float>(std::max(BUTTON_PAD - out.border_bottom, 0));
  return out;
}

}  // namespace

UiTheme::UiTheme()
    : _small(gui::Font::load_resource(SMALL_FONT)),
      _body(gui::Font::load_resource(BODY_FONT)),
      _theme(std::make_shared<gui::Theme>()) {
  // Order of the pair matters: the body font asks the small one for glyphs it lacks, not the
  // reverse.
  if (_body && _small) _body->add_fallback(_small);
  if (_body) _body->set_drawn_glyphs(BODY_DIGITS_SIZE, body_digits());
  if (core::has_arg("--no-system-fonts")) {
    for (const gui::FontPtr& font : {_small, _body}) {
      if (font) font->set_allow_system_fallback(false);
    }
  }
  _build_theme();
}

void UiTheme::install() const {
  // Without a current root just the fallback theme gets the body font, so call this once the root
  // exists.
  if (gui::Root* root = gui::current_root()) root->set_theme(_theme);
  if (_body) gui::fallback_theme().set_default_font(_body);
}

gui::StyleBox UiTheme::box(Color bg, Color border, int border_w, int shadow, int pad) {
  gui::StyleBox out;
  out.bg = bg;
  out.border = border;
  out.set_border_width_all(border_w);
  // Has to follow set_border_width_all(), which would otherwise overwrite the thicker bottom edge.
  out.border_bottom = border_w + shadow;
  out.set_margin_all(static_cast<float>(pad));
  return out;
}

std::map<std::string, gui::StyleBox> UiTheme::button_styles(Color base) {
  gui::StyleBox pressed = button_look(darken(base, 0.15f), 0);
  // The drop edge moves to the top: face and caption sink by it while the outer size stays.
  pressed.border_top = BUTTON_BORDER + BUTTON_DROP;
  // Gives 6 + 3 - 5 = 4, the same gap below the border as in the normal look. The caption then
  // starts 5 + 4 = 9 units down instead of 2 + 4 = 6, which is the 3-unit sink.
  pressed.margin_top = BUTTON_PAD + BUTTON_DROP - pressed.border_top;
  gui::StyleBox focus;  // no focus frame
  focus.draw_center = false;
  focus.bg = gui::TRANSPARENT;
  return {
      {"normal", button_look(base, BUTTON_DROP)},
      {"hover", button_look(lighten(base, 0.12f), BUTTON_DROP)},
      {"pressed", pressed},
      {"disabled", button_look(darken(base, 0.45f), BUTTON_DROP)},
      {"focus", focus},
  };
}

void UiTheme::style_button(gui::Button& button, Color base, int font_size) const {
  // Boxes and caption size are all that is overridden; the font colours and the outline are left
  // to the theme.
  for (const auto& [state, look] : button_styles(base)) button.add_style_override(state, look);
  button.add_font_size_override("font_size", font_size);
}

std::unique_ptr<gui::Label> UiTheme::label(const std::string& text, int size, Color color,
                                           bool small) const {
  auto out = std::make_unique<gui::Label>(text);
  const gui::FontPtr& font = small ? _small : _body;
  // With no font loaded the label keeps whatever font it would use by itself.
  if (font) out->set_font(font);
  out->set_font_size(size);
  out->set_color(color);
  return out;
}

std::string UiTheme::num(std::int64_t n) {
  return format_num(n);
}

std::string UiTheme::short_num(std::int64_t n) {
  return format_short(n);
}

void UiTheme::_build_theme() {
  gui::Theme& t = *_theme;
  if (_body) t.set_default_font(_body);
  t.set_default_font_size(16);

  // The same looks that style_button() applies, here with ACCENT as the base colour.
  for (const auto& [state, look] : button_styles(ACCENT)) t.set_style("Button", state, look);
  t.set_color("Button", "font_color", TEXT);
  t.set_color("Button", "font_hover_color", WHITE);
  t.set_color("Button", "font_pressed_color", TEXT);
  t.set_color("Button", "font_disabled_color", MUTED);
  t.set_color("Button", "font_outline_color", INK);
  t.set_constant("Button", "outline_size", OUTLINE);

  const gui::StyleBox panel = box(PANEL, INK, 2, 3, 8);
  t.set_style("Panel", "panel", panel);
  t.set_style("PanelContainer", "panel", panel);

  t.set_color("Label", "font_color", TEXT);
  t.set_color("Label", "font_outline_color", INK);
  t.set_constant("Label", "outline_size", OUTLINE);

  t.set_style("ProgressBar", "background", box(INK, INK, 1, 0, 0));
  t.set_style("ProgressBar", "fill", box(GOOD, INK, 0, 0, 0));

  t.set_style("LineEdit", "normal", box(FIELD, EDGE, 2, 0, 8));
  // Differs from the normal look in border colour alone; equal border and pad keep the text from
  // shifting when the field gains focus.
  t.set_style("LineEdit", "focus", box(FIELD, GOLD, 2, 0, 8));
  t.set_color("LineEdit", "font_color", TEXT);

  t.set_style("VScrollBar", "scroll", box(INK, INK, 0, 0, 0));
  t.set_style("VScrollBar", "grabber", box(MUTED, MUTED, 0, 0, 0));
  t.set_style("VScrollBar", "grabber_highlight", box(EDGE, EDGE, 0, 0, 0));
  t.set_style("VScrollBar", "grabber_pressed", box(EDGE, EDGE, 0, 0, 0));
}

UiTheme& ui_theme() {
  return ServiceSlot<UiTheme>::get();
}

}  // namespace drovik
