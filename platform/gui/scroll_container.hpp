#pragma once
#include "platform/core/signal.hpp"
#include "platform/gui/control.hpp"

namespace drovik::gui {

// Shows its first child (the content) through its own rectangle, cut to it, moved up by the
// scroll offset. The content is as wide as the container and as tall as it needs (at least the
// container's height). Scrolling is vertical only: by code, by the mouse wheel, or by dragging
// the bar drawn at the right edge when the content is taller than the container (styles
// "scroll", "grabber", "grabber_highlight", "grabber_pressed" of kind "VScrollBar").
class ScrollContainer : public Control {
 public:
  static constexpr float BAR_WIDTH = 6.0f;
  static constexpr float WHEEL_STEP = 40.0f;

  ScrollContainer();
  const char* kind() const override { return "ScrollContainer"; }

  // Clamped to [0, max_scroll()]; emits scrolled when it changes.
  void set_scroll(float offset);
  float scroll() const { return _scroll; }
  // Content height minus the visible height, or 0 when the content fits.
  float max_scroll() const;
  Control* content() const { return child_count() > 0 ? child(0) : nullptr; }
  // Space kept free at the right for the bar (default 0: the bar is drawn over the content).
  void set_bar_reserve(bool reserve) { _reserve_bar = reserve; }

  core::Signal<float> scrolled;

  void layout() override;
  void pointer_event(PointerEvent& event) override;
  bool has_overlay() const override { return true; }
  void draw_overlay(Canvas& canvas) override;
  bool overlay_has_point(Vec2 local) const override;

 private:
  Rect2 bar_rect() const;
  Rect2 grabber_rect() const;
  float _scroll = 0.0f;
  bool _reserve_bar = false;
  bool _dragging_bar = false;
  float _drag_offset = 0.0f;
  bool _bar_hover = false;
  float _content_height = 0.0f;
};

}  // namespace drovik::gui
