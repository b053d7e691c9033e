#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "platform/gui/color.hpp"
#include "platform/gui/font.hpp"
#include "platform/gui/style_box.hpp"
#include "platform/gui/theme.hpp"

namespace drovik {

namespace gui {
class Button;
class Label;
}  // namespace gui

// The interface's look: the palette, the two pixel fonts, flat boxes with a drop edge, the five
// looks of a button, the theme of every control kind, and the number formats.
class UiTheme {
 public:
  using Color = gui::Color;

  static constexpr Color INK = Color::rgb8(0x14, 0x0c, 0x1c);
  static constexpr Color BG = Color::rgb8(0x0f, 0x10, 0x20);
  static constexpr Color PANEL = Color::rgb8(0x1f, 0x2a, 0x44);
  static constexpr Color PANEL_HI = Color::rgb8(0x2d, 0x3c, 0x5e);
  static constexpr Color EDGE = Color::rgb8(0xe8, 0xe2, 0xd0);
  static constexpr Color TEXT = Color::rgb8(0xf4, 0xf0, 0xe8);
  static constexpr Color MUTED = Color::rgb8(0x8f, 0x9b, 0xb8);
  static constexpr Color ACCENT = Color::rgb8(0xf2, 0x70, 0x3b);
  static constexpr Color GOLD = Color::rgb8(0xf5, 0xd5, 0x47);
  static constexpr Color GEM = Color::rgb8(0x5f, 0xd3, 0xf2);
  static constexpr Color GOOD = Color::rgb8(0x6c, 0xc0, 0x4a);
  static constexpr Color BAD = Color::rgb8(0xe8, 0x4a, 0x5f);
  static constexpr Color FELT = Color::rgb8(0x1d, 0x5a, 0x3a);
  static constexpr Color FELT_DARK = Color::rgb8(0x12, 0x3e, 0x28);
  static constexpr Color RED = Color::rgb8(0xd8, 0x34, 0x3c);
  // Unnamed fixed colours: the very dark fill of text fields and top-bar boxes, and the caption
  // of a button under the pointer.
  static constexpr Color FIELD = Color::rgb8(0x0c, 0x0b, 0x1a);
  static constexpr Color WHITE = Color::rgb8(0xff, 0xff, 0xff);

  static constexpr const char* SMALL_FONT = "assets/fonts/PressStart2P-Regular.ttf";
  static constexpr const char* BODY_FONT = "assets/fonts/PixelifySans.ttf";

  // Loads the fonts (the body font falls back to the small one; system fonts are forbidden under
  // --no-system-fonts) and builds the default theme.
  UiTheme();

  // Installs the theme on the whole display and makes the body font the fallback theme's font.
  void install() const;

  static Color lighten(Color c, float a) { return c.lightened(a); }
  static Color darken(Color c, float a) { return c.darkened(a); }
  // Channel-wise from `from` to `to`; alpha stays that of `from`.
  static Color blend(Color from, Color to, float f) {
    return from.blended(to, f).with_alpha(from.a);
  }

  // The one box look: fill, square border of `border_w` on three sides and `border_w + shadow`
  // at the bottom (the drop edge), `pad` between border and content.
  static gui::StyleBox box(Color bg, Color border = INK, int border_w = 2, int shadow = 0,
                           int pad = 6);
  // The looks "normal", "hover", "pressed", "disabled" and "focus" for a base colour: boxes with
  // a 2-unit border and a 3-unit drop edge whose 6-unit margin counts from the outer edge. The
  // pressed look moves the drop edge to the top, so the button keeps its outer size and its face
  // and caption sink by 3 units.
  static std::map<std::string, gui::StyleBox> button_styles(Color base);
  // Gives one button the looks of `base` and a caption size, over the theme.
  void style_button(gui::Button& button, Color base = ACCENT, int font_size = 16) const;
  // A text label in the body font, or the small font when `small`; placed by the caller.
  std::unique_ptr<gui::Label> label(const std::string& text, int size = 16, Color color = TEXT,
                                    bool small = false) const;

  // 1234567 -> "1,234,567".
  static std::string num(std::int64_t n);
  // 15000 -> "15.0K", 1000000 -> "1.0M", below 10,000 as num. (`short` is a C++ keyword.)
  static std::string short_num(std::int64_t n);

  const gui::FontPtr& font_small() const { return _small; }
  const gui::FontPtr& font_body() const { return _body; }
  const gui::ThemePtr& theme() const { return _theme; }

 private:
  void _build_theme();

  gui::FontPtr _small;
  gui::FontPtr _body;
  gui::ThemePtr _theme;
};

// The installed theme service.
UiTheme& ui_theme();

}  // namespace drovik
