/*
 * Keeps each sort of theme value in its own map under the pair of kind and name, with setters
 * going through put() and lookups through find(). A lookup tries nothing else when the pair is
 * missing: it gives nullopt, or null for a font, and the defaults are left to the caller. The
 * second half builds the platform's own theme.
 */
#include "platform/gui/theme.hpp"

namespace drovik::gui {

namespace {
template <class Map, class Value>
void put(Map& map, const std::string& kind, const std::string& name, Value value) {
  // Replaces a value already stored under the pair; a plain insert would keep the old one.
  map.insert_or_assign(std::make_pair(kind, name), std::move(value));
}
template <class Map>
auto find(const Map& map, const std::string& kind, const std::string& name)
    -> std::optional<typename Map::mapped_type> {
  auto it = map.find(std::make_pair(kind, name));
  if (it == map.end()) return std::nullopt;
  // Returns a copy, so a result stays usable after the theme is changed.
  return it->second;
}
}  // namespace

void Theme::set_style(const std::string& kind, const std::string& name, const StyleBox& box) {
  put(_styles, kind, name, box);
}
void Theme::set_color(const std::string& kind, const std::string& name, const Color& color) {
  put(_colors, kind, name, color);
}
void Theme::set_constant(const std::string& kind, const std::string& name, int value) {
  put(_constants, kind, name, value);
}
void Theme::set_font(const std::string& kind, const std::string& name, FontPtr font) {
  put(_fonts, kind, name, std::move(font));
}
void Theme::set_font_size(const std::string& kind, const std::string& name, int size) {
  put(_font_sizes, kind, name, size);
}

std::optional<StyleBox> Theme::style(const std::string& kind, const std::string& name) const {
  return find(_styles, kind, name);
}
std::optional<Color> Theme::color(const std::string& kind, const std::string& name) const {
  return find(_colors, kind, name);
}
std::optional<int> Theme::constant(const std::string& kind, const std::string& name) const {
  return find(_constants, kind, name);
}
FontPtr Theme::font(const std::string& kind, const std::string& name) const {
  // A missing entry and a stored null font look the same to the caller.
  return find(_fonts, kind, name).value_or(nullptr);
}
std::optional<int> Theme::font_size(const std::string& kind, const std::string& name) const {
  return find(_font_sizes, kind, name);
}

namespace {
// Border and margin add up in the insets: a border of 1 and a margin of 4 put the content 5 in
// from each edge, for a least size of 10 by 10. With a border width of 0 the border colour is
// never drawn, though callers still pass one.
StyleBox flat(Color bg, Color border, int border_w, float margin) {
  StyleBox box;
  box.bg = bg;
  box.border = border;
  box.set_border_width_all(border_w);
  box.set_margin_all(margin);
  return box;
}

Theme build_fallback() {
  Theme t;
  const Color dark = Color::rgb8(0x20, 0x20, 0x28);
  const Color mid = Color::rgb8(0x40, 0x40, 0x50);
  const Color light = Color::rgb8(0x60, 0x60, 0x78);
  const Color edge = Color::rgb8(0x10, 0x10, 0x14);
  t.set_default_font_size(16);
  t.set_style("Button", "normal", flat(mid, edge, 1, 4));
  t.set_style("Button", "hover", flat(light, edge, 1, 4));
  t.set_style("Button", "pressed", flat(dark, edge, 1, 4));
  // The same box as for pressed; only the font colour tells the two states apart.
  t.set_style("Button", "disabled", flat(dark, edge, 1, 4));
  // A new StyleBox has its centre switched on and an opaque border colour, so both are turned off
  // here. Storing this box makes the lookup of the focus style succeed with something that draws
  // nothing and takes no space.
  StyleBox none;
  none.draw_center = false;
  none.border.a = 0;
  t.set_style("Button", "focus", none);
  t.set_color("Button", "font_color", WHITE);
  t.set_color("Button", "font_hover_color", WHITE);
  t.set_color("Button", "font_pressed_color", WHITE);
  t.set_color("Button", "font_disabled_color", Color(0.6f, 0.6f, 0.6f));
  t.set_style("Panel", "panel", flat(dark, edge, 1, 0));
  t.set_style("PanelContainer", "panel", flat(dark, edge, 1, 4));
  t.set_color("Label", "font_color", WHITE);
  t.set_style("ProgressBar", "background", flat(dark, edge, 1, 0));
  t.set_style("ProgressBar", "fill", flat(Color(0.3f, 0.7f, 0.3f), edge, 0, 0));
  t.set_color("ProgressBar", "font_color", WHITE);
  t.set_style("LineEdit", "normal", flat(dark, light, 1, 4));
  t.set_style("LineEdit", "focus", flat(dark, WHITE, 1, 4));
  t.set_color("LineEdit", "font_color", WHITE);
  t.set_color("LineEdit", "font_placeholder_color", Color(0.6f, 0.6f, 0.6f));
  t.set_color("LineEdit", "caret_color", WHITE);
  t.set_style("HSlider", "slider", flat(dark, edge, 1, 0));
  t.set_style("HSlider", "grabber_area", flat(light, edge, 0, 0));
  t.set_color("HSlider", "grabber", WHITE);
  t.set_style("VScrollBar", "scroll", flat(dark, edge, 0, 0));
  t.set_style("VScrollBar", "grabber", flat(mid, edge, 0, 0));
  t.set_style("VScrollBar", "grabber_highlight", flat(light, edge, 0, 0));
  // Equal to the highlight style, so the grabber keeps its look when a hover turns into a drag.
  t.set_style("VScrollBar", "grabber_pressed", flat(light, edge, 0, 0));
  t.set_constant("VBoxContainer", "separation", 4);
  t.set_constant("HBoxContainer", "separation", 4);
  return t;
}
}  // namespace

Theme& fallback_theme() {
  // Built on the first call and kept for the rest of the run. Callers get the one shared object,
  // so a change made through the reference shows in later lookups.
  static Theme theme = build_fallback();
  return theme;
}

}  // namespace drovik::gui
