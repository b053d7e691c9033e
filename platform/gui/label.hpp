#pragma once
#include <string>
#include <vector>

#include "platform/gui/canvas.hpp"
#include "platform/gui/control.hpp"

namespace drovik::gui {

// Text in one font and size, with an optional outline, aligned inside its rectangle. With word
// wrap the text breaks at spaces (a word longer than the width breaks between characters) and the
// minimum height follows the lines; with clipping nothing is drawn outside the rectangle and the
// minimum width is not taken from the text. Ignores the pointer by default.
class Label : public Control {
 public:
  explicit Label(std::string text = "");
  const char* kind() const override { return "Label"; }

  void set_text(std::string text) { _text = std::move(text); }
  const std::string& text() const { return _text; }

  // Shortcuts for the overrides "font", "font_size", "font_color", "font_outline_color" and
  // "outline_size".
  void set_font(FontPtr font) { add_font_override("font", std::move(font)); }
  void set_font_size(int size) { add_font_size_override("font_size", size); }
  void set_color(Color c) { add_color_override("font_color", c); }
  void set_outline(int size, Color c) {
    add_constant_override("outline_size", size);
    add_color_override("font_outline_color", c);
  }

  void set_horizontal_alignment(HAlign a) { _halign = a; }
  HAlign horizontal_alignment() const { return _halign; }
  void set_vertical_alignment(VAlign a) { _valign = a; }
  VAlign vertical_alignment() const { return _valign; }
  void set_autowrap(bool wrap) { _wrap = wrap; }
  bool autowrap() const { return _wrap; }
  void set_clip_text(bool clip) { _clip_text = clip; }
  bool clip_text() const { return _clip_text; }

  // The lines as drawn at the current width (one per explicit line break without wrap).
  std::vector<std::string> lines() const;
  float line_height() const;
  void draw(Canvas& canvas) override;

 protected:
  Vec2 content_minimum_size() const override;

 private:
  std::string _text;
  HAlign _halign = HAlign::LEFT;
  VAlign _valign = VAlign::TOP;
  bool _wrap = false;
  bool _clip_text = false;
};

// Breaks `text` into lines no wider than `width` pixels at `size` (width <= 0: explicit breaks
// only).
std::vector<std::string> wrap_text(const Font& font, const std::string& text, int size,
                                   float width);

}  // namespace drovik::gui
