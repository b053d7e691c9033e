/*
 * Turns left presses and releases into clicks and draws the caption over the look that fits the
 * state. A press sets _pressing, and the release, cancel_press() or disabling clears it;
 * draw_mode() combines it with the hover state kept by the root. The resulting mode indexes both
 * the style names and the caption colour names.
 */
#include "platform/gui/button.hpp"

#include <algorithm>
#include <cmath>

namespace drovik::gui {

namespace {
// Indexed by DrawMode, so the order must match the enum's.
const char* const LOOKS[] = {"normal", "hover", "pressed", "disabled"};
}

Button::Button(std::string text) : _text(std::move(text)) {}

void Button::set_disabled(bool disabled) {
  _disabled = disabled;
  // A press begun before disabling is dropped, so enabling again before the release does not
  // revive it.
  if (disabled) _pressing = false;
}

void Button::cancel_press() {
  _pressing = false;
}

Button::DrawMode Button::draw_mode() const {
  if (_disabled) return DrawMode::DISABLED;
  // While held, leaving the button gives NORMAL and coming back gives PRESSED again.
  if (_pressing && is_hovered()) return DrawMode::PRESSED;
  if (is_hovered() && !_pressing) return DrawMode::HOVER;
  return DrawMode::NORMAL;
}

StyleBox Button::current_style() const {
  return get_style(LOOKS[static_cast<int>(draw_mode())]);
}

void Button::pointer_event(PointerEvent& event) {
  Control::pointer_event(event);
  // on_pointer has run by now and may have claimed the event, which then leaves the press state as
  // it was.
  if (event.handled) return;
  if (event.is_left_press()) {
    // Marked handled even when disabled, so the press is consumed without starting a click.
    event.handled = true;
    if (_disabled) return;
    _pressing = true;
    button_down.emit();
  } else if (event.is_left_release()) {
    event.handled = true;
    if (!_pressing) return;
    _pressing = false;
    // Listeners may free the button: nothing touches it after the emit.
    if (!_disabled && has_point(event.local)) pressed.emit();
  }
}

Vec2 Button::content_minimum_size() const {
  // The largest inset of any look on each side, so the outer size never depends on the look.
  float left = 0, top = 0, right = 0, bottom = 0;
  for (const char* look : LOOKS) {
    const StyleBox box = get_style(look);
    left = std::max(left, box.inset_left());
    top = std::max(top, box.inset_top());
    right = std::max(right, box.inset_right());
    bottom = std::max(bottom, box.inset_bottom());
  }
  Vec2 caption;
  if (FontPtr font = get_font()) {
    const int fs = get_font_size();
    caption = font->string_size(_text, fs);
    if (_clip_text) caption.x = 0;
  }
  return {caption.x + left + right, caption.y + top + bottom};
}

void Button::draw(Canvas& canvas) {
  const DrawMode mode = draw_mode();
  const Rect2 outer({0, 0}, size());
  const StyleBox box = get_style(LOOKS[static_cast<int>(mode)]);
  box.draw(canvas, outer);
  FontPtr font = get_font();
  if (!font || _text.empty()) return;
  const int fs = get_font_size();
  const char* colour_names[] = {"font_color", "font_hover_color", "font_pressed_color",
                                "font_disabled_color"};
  const Color color = get_color(colour_names[static_cast<int>(mode)]);
  const int outline = get_constant("outline_size");
  const Color outline_color = get_color("font_outline_color");
  const Rect2 content = box.content_rect(outer);
  const float lh = font->line_height(fs);
  // Floored to keep whole offsets: a 16 unit line in 21 units of content starts 2 down.
  const float top = content.position.y + std::floor((content.size.y - lh) * 0.5f);
  // The clip spans the button's full height, so the caption is cut at the sides but not at the
  // content's top and bottom.
  if (_clip_text) canvas.push_clip(Rect2(content.position.x, 0, content.size.x, size().y));
  canvas.draw_string(*font, {content.position.x, top + font->ascent(fs)}, _text, fs, color, _align,
                     content.size.x, outline, outline_color);
  if (_clip_text) canvas.pop_clip();
}

}  // namespace drovik::gui
