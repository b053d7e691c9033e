/*
 * Keeps one line of text twice: as characters, which the caret and the length limit count, and as
 * UTF-8, which callers, signals and drawing use. Typing and deleting work on a copy of the
 * characters and hand it to replace, which stores both forms, moves the caret, restarts the blink
 * and emits text_changed. set_text updates both forms without the signal. The caret is an index
 * between characters, from 0 to the character count, and each path that shortens the text must
 * clamp it.
 */
#include "platform/gui/line_edit.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/gui/canvas.hpp"

namespace drovik::gui {

LineEdit::LineEdit(std::string text) {
  set_text(text);
}

void LineEdit::set_text(const std::string& utf8) {
  std::u32string chars = decode_utf8(utf8);
  if (_max_length > 0 && chars.size() > _max_length) chars.resize(_max_length);
  _chars = std::move(chars);
  _text = encode_utf8(_chars);
  _caret = std::min(_caret, _chars.size());
  // While the field has the focus the caret stays where it was, clamped to the new length;
  // otherwise it goes to the end.
  if (!has_focus()) _caret = _chars.size();
}

void LineEdit::set_max_length(std::size_t characters) {
  _max_length = characters;
  // A lower limit cuts the present text at once, through set_text, so text_changed is not emitted.
  if (_max_length > 0 && _chars.size() > _max_length) set_text(_text);
}

void LineEdit::replace(std::u32string chars, std::size_t caret) {
  // A result that is too long is refused whole, not cut; text_input trims what was typed
  // beforehand so that it passes here.
  if (_max_length > 0 && chars.size() > _max_length) return;
  const bool changed = chars != _chars;
  _chars = std::move(chars);
  _text = encode_utf8(_chars);
  _caret = std::min(caret, _chars.size());
  _blink = 0.0;
  // Emitted last, when both forms of the text and the caret agree, so a handler that reads the
  // field finds the new state.
  if (changed) text_changed.emit(_text);
}

void LineEdit::focus_changed(bool focused) {
  _blink = 0.0;
  if (focused) {
    SDL_StartTextInput();
  } else {
    SDL_StopTextInput();
  }
}

void LineEdit::pointer_event(PointerEvent& event) {
  Control::pointer_event(event);
  if (event.handled) return;
  if (event.is_left_press()) {
    event.handled = true;
    if (!_editable) return;
    grab_focus();
    // Put the caret at the character boundary nearest the press.
    FontPtr font = get_font();
    if (!font) return;
    const int fs = get_font_size();
    const Rect2 content = get_style("normal").content_rect(Rect2({0, 0}, size()));
    float x = content.position.x;
    std::size_t at = 0;
    for (; at < _chars.size(); ++at) {
      const float w = font->char_advance(_chars[at], fs);
      if (event.local.x < x + w * 0.5f) break;
      x += w;
    }
    _caret = at;
  } else if (event.is_left_release()) {
    event.handled = true;
  }
}

void LineEdit::key_event(KeyEvent& event) {
  if (!_editable) return;
  std::u32string chars = _chars;
  switch (event.key) {
    case Key::BACKSPACE:
      if (_caret > 0) {
        chars.erase(_caret - 1, 1);
        replace(chars, _caret - 1);
      }
      break;
    case Key::DELETE:
      if (_caret < chars.size()) {
        chars.erase(_caret, 1);
        replace(chars, _caret);
      }
      break;
    case Key::LEFT:
      if (_caret > 0) --_caret;
      break;
    case Key::RIGHT:
      if (_caret < _chars.size()) ++_caret;
      break;
    case Key::HOME:
      _caret = 0;
      break;
    case Key::END:
      _caret = _chars.size();
      break;
    case Key::ENTER:
      text_submitted.emit(_text);
      break;
    default:
      // A printable key is the field's: its character arrives as text, and no screen command
      // ('g', '1') may act on it as well.
      if (event.character != 0) event.handled = true;
      // Keys without a character, such as Escape and Tab, leave unhandled, so the root can still
      // offer them to unhandled_key.
      return;
  }
  _blink = 0.0;
  // Also set when the key changed nothing, such as Backspace at position 0, so an editing key
  // never falls through to a screen command.
  event.handled = true;
}

void LineEdit::text_input(const std::string& utf8) {
  if (!_editable) return;
  std::u32string typed;
  for (char32_t c : decode_utf8(utf8)) {
    if (c >= 0x20 && c != 0x7f) typed.push_back(c);  // no control characters in one line
  }
  if (typed.empty()) return;
  if (_max_length > 0) {
    // The comparison comes first because the sizes are unsigned and the difference would wrap.
    // With a limit of 5 and 3 characters present, room is 2 and typing "abc" inserts "ab".
    const std::size_t room = _max_length > _chars.size() ? _max_length - _chars.size() : 0;
    if (typed.size() > room) typed.resize(room);
    if (typed.empty()) return;
  }
  std::u32string chars = _chars;
  chars.insert(_caret, typed);
  replace(chars, _caret + typed.size());
}

void LineEdit::process(double dt) {
  _blink += dt;
  Control::process(dt);
}

Vec2 LineEdit::content_minimum_size() const {
  const StyleBox a = get_style("normal"), b = get_style("focus");
  FontPtr font = get_font();
  const float lh = font ? font->line_height(get_font_size()) : 0.0f;
  // The larger of the two looks counts, so gaining or losing the focus does not change the minimum
  // size. The text's width is not counted: long text scrolls.
  return {std::max(a.minimum_size().x, b.minimum_size().x),
          lh + std::max(a.minimum_size().y, b.minimum_size().y)};
}

void LineEdit::draw(Canvas& canvas) {
  const Rect2 outer({0, 0}, size());
  const bool focused = has_focus();
  const StyleBox box = get_style(focused ? "focus" : "normal");
  box.draw(canvas, outer);
  FontPtr font = get_font();
  if (!font) return;
  const int fs = get_font_size();
  const Rect2 content = box.content_rect(outer);
  const float lh = font->line_height(fs);
  const float baseline =
      content.position.y + std::floor((content.size.y - lh) * 0.5f) + font->ascent(fs);
  // Keep the caret in view when the text is wider than the field.
  float caret_x = 0.0f;
  for (std::size_t i = 0; i < _caret && i < _chars.size(); ++i) {
    caret_x += font->char_advance(_chars[i], fs);
  }
  // Two units are kept for the caret and a gap. With the caret at 120 in a field 100 wide, the
  // shift is 22 and the caret is drawn at 98, inside the clip.
  const float shift = std::max(0.0f, caret_x + 2.0f - content.size.x);
  canvas.push_clip(content);
  if (_chars.empty()) {
    if (!_placeholder.empty()) {
      canvas.draw_string(*font, {content.position.x, baseline}, _placeholder, fs,
                         get_color("font_placeholder_color"));
    }
  } else {
    canvas.draw_string(*font, {content.position.x - shift, baseline}, _text, fs,
                       get_color("font_color"));
  }
  // The caret shows for the first 0.6 of each second counted in _blink; edits and caret keys reset
  // it to 0, so it is visible right after them.
  if (focused && std::fmod(_blink, 1.0) < 0.6) {
    canvas.draw_rect({content.position.x + caret_x - shift, baseline - font->ascent(fs), 1, lh},
                     get_color("caret_color"));
  }
  canvas.pop_clip();
}

}  // namespace drovik::gui
