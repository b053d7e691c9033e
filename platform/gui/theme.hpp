#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/gui/color.hpp"
#include "platform/gui/font.hpp"
#include "platform/gui/style_box.hpp"

namespace drovik::gui {

// Per control kind defaults: style boxes, colours, constants (sizes, spacings), fonts and font
// sizes, each looked up by (kind, name), e.g. ("Button", "pressed"). Kinds are the control class
// names: "Button", "Label", "Panel", "PanelContainer", "LineEdit", "ProgressBar", "HSlider",
// "ScrollContainer", "VScrollBar", "VBoxContainer", "HBoxContainer". A theme also holds a
// default font and font size used for any kind without its own.
//
// Names in use: Button styles normal/hover/pressed/disabled/focus, colours font_color,
// font_hover_color, font_pressed_color, font_disabled_color, font_outline_color, constant
// outline_size. Label colours font_color, font_outline_color, constant outline_size. Panel and
// PanelContainer style panel. ProgressBar styles background/fill, colour font_color. LineEdit
// styles normal/focus, colours font_color, font_placeholder_color, caret_color. HSlider styles
// slider/grabber_area, colour grabber. VScrollBar styles scroll/grabber/grabber_highlight/
// grabber_pressed. VBoxContainer/HBoxContainer constant separation.
class Theme {
 public:
  void set_style(const std::string& kind, const std::string& name, const StyleBox& box);
  void set_color(const std::string& kind, const std::string& name, const Color& color);
  void set_constant(const std::string& kind, const std::string& name, int value);
  void set_font(const std::string& kind, const std::string& name, FontPtr font);
  void set_font_size(const std::string& kind, const std::string& name, int size);

  std::optional<StyleBox> style(const std::string& kind, const std::string& name) const;
  std::optional<Color> color(const std::string& kind, const std::string& name) const;
  std::optional<int> constant(const std::string& kind, const std::string& name) const;
  FontPtr font(const std::string& kind, const std::string& name) const;
  std::optional<int> font_size(const std::string& kind, const std::string& name) const;

  void set_default_font(FontPtr font) { _default_font = std::move(font); }
  const FontPtr& default_font() const { return _default_font; }
  void set_default_font_size(int size) { _default_font_size = size; }
  std::optional<int> default_font_size() const { return _default_font_size; }

 private:
  using Key = std::pair<std::string, std::string>;
  std::map<Key, StyleBox> _styles;
  std::map<Key, Color> _colors;
  std::map<Key, int> _constants;
  std::map<Key, FontPtr> _fonts;
  std::map<Key, int> _font_sizes;
  FontPtr _default_font;
  std::optional<int> _default_font_size;
};

using ThemePtr = std::shared_ptr<Theme>;

// The platform's own theme, consulted after the installed themes: plain looks for every kind, and
// a default font that the application may set (it has none until then, and text without any font
// is not drawn).
Theme& fallback_theme();

}  // namespace drovik::gui
