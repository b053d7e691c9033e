#pragma once
#include <string>

#include "platform/core/signal.hpp"
#include "platform/gui/canvas.hpp"
#include "platform/gui/control.hpp"

namespace drovik::gui {

// A push button with a caption. Five looks from the theme or overrides: "normal", "hover",
// "pressed", "disabled", "focus" (drawn over the others while focused; buttons take no focus
// here, so it is never drawn); caption colours "font_color", "font_hover_color",
// "font_pressed_color", "font_disabled_color", outline "font_outline_color" with "outline_size".
// `pressed` fires when a left press on the button is released over it. The minimum size is the
// caption plus the largest inset of the looks, so switching looks never changes the outer size.
class Button : public Control {
 public:
  enum class DrawMode { NORMAL, HOVER, PRESSED, DISABLED };

  explicit Button(std::string text = "");
  const char* kind() const override { return "Button"; }

  void set_text(std::string text) { _text = std::move(text); }
  const std::string& text() const { return _text; }
  void set_disabled(bool disabled);
  bool disabled() const { return _disabled; }
  // The caption is cut to the content rectangle instead of widening the button.
  void set_clip_text(bool clip) { _clip_text = clip; }
  bool clip_text() const { return _clip_text; }
  void set_alignment(HAlign a) { _align = a; }

  // Drops a press in progress: the coming release does not fire `pressed`, and the button looks
  // as when not pressed. The button stays enabled.
  void cancel_press();
  // A left press started on the button and has not been released or cancelled.
  bool is_pressing() const { return _pressing; }
  DrawMode draw_mode() const;

  core::Signal<> pressed;
  core::Signal<> button_down;

  void pointer_event(PointerEvent& event) override;
  void draw(Canvas& canvas) override;
  // The style box of the current look.
  StyleBox current_style() const;

 protected:
  Vec2 content_minimum_size() const override;

 private:
  std::string _text;
  bool _disabled = false;
  bool _clip_text = false;
  bool _pressing = false;
  HAlign _align = HAlign::CENTER;
};

}  // namespace drovik::gui
