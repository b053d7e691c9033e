#pragma once
#include <cstddef>
#include <string>

#include "platform/core/signal.hpp"
#include "platform/gui/control.hpp"

namespace drovik::gui {

// A single-line text field. A left press focuses it (and starts the system's text input); typed
// text is inserted at the caret up to `max_length` characters (0 = no limit); Backspace, Delete,
// Left, Right, Home and End edit and move; Enter emits `text_submitted`. Looks "normal" and
// "focus"; colours "font_color", "font_placeholder_color", "caret_color".
class LineEdit : public Control {
 public:
  explicit LineEdit(std::string text = "");
  const char* kind() const override { return "LineEdit"; }

  // Sets the text (cut to the maximum length); does not emit text_changed.
  void set_text(const std::string& utf8);
  const std::string& text() const { return _text; }
  void set_placeholder(std::string text) { _placeholder = std::move(text); }
  const std::string& placeholder() const { return _placeholder; }
  void set_max_length(std::size_t characters);
  std::size_t max_length() const { return _max_length; }
  void set_editable(bool editable) { _editable = editable; }
  bool editable() const { return _editable; }
  std::size_t caret() const { return _caret; }

  core::Signal<const std::string&> text_changed;
  core::Signal<const std::string&> text_submitted;

  bool accepts_focus() const override { return _editable; }
  void focus_changed(bool focused) override;
  void pointer_event(PointerEvent& event) override;
  void key_event(KeyEvent& event) override;
  void text_input(const std::string& utf8) override;
  void process(double dt) override;
  void draw(Canvas& canvas) override;

 protected:
  Vec2 content_minimum_size() const override;

 private:
  void replace(std::u32string text, std::size_t caret);
  std::string _text;
  std::u32string _chars;
  std::string _placeholder;
  std::size_t _max_length = 0;
  std::size_t _caret = 0;
  bool _editable = true;
  double _blink = 0.0;
};

}  // namespace drovik::gui
