/*
 * Shows one child moved up by a clamped offset. layout() measures the child and stores the content
 * height, from which the scroll range and the grabber are worked out, so before the first layout
 * the range is 0 and set_scroll() stays at 0. Wheel, bar drag and callers all go through
 * set_scroll(), which moves the child and emits the signal.
 */
#include "platform/gui/scroll_container.hpp"

#include <algorithm>
#include <cmath>

#include "platform/gui/canvas.hpp"

namespace drovik::gui {

ScrollContainer::ScrollContainer() {
  set_clip_contents(true);
  set_mouse_filter(MouseFilter::PASS);
}

float ScrollContainer::max_scroll() const {
  return std::max(0.0f, _content_height - size().y);
}

void ScrollContainer::set_scroll(float offset) {
  const float next = std::clamp(offset, 0.0f, max_scroll());
  if (next == _scroll) return;
  _scroll = next;
  if (Control* c = content()) c->set_position({0, -_scroll});
  scrolled.emit(_scroll);
}

void ScrollContainer::layout() {
  Control* c = content();
  if (c == nullptr) {
    _content_height = 0;
    _scroll = 0;
    return;
  }
  const float width = size().x - (_reserve_bar ? BAR_WIDTH : 0.0f);
  const Vec2 least = c->minimum_size();
  _content_height = std::max(least.y, size().y);
  c->set_size({std::max(width, least.x), _content_height});
  // The range may have shrunk: in a 200 high container, a child going from 500 to 260 cuts an
  // offset of 300 to 60. This correction emits no signal.
  _scroll = std::clamp(_scroll, 0.0f, max_scroll());
  c->set_position({0, -_scroll});
}

Rect2 ScrollContainer::bar_rect() const {
  return {size().x - BAR_WIDTH, 0, BAR_WIDTH, size().y};
}

Rect2 ScrollContainer::grabber_rect() const {
  const float h = size().y;
  if (_content_height <= 0 || max_scroll() <= 0) return bar_rect();
  // The grabber takes the visible share of the bar: 200 of 500 gives 80, and at offset 150 of 300
  // it starts at 60. The minimum of 12 keeps it large enough to grab.
  const float gh = std::max(12.0f, std::floor(h * h / _content_height));
  const float gy = std::floor((h - gh) * (_scroll / max_scroll()));
  return {size().x - BAR_WIDTH, gy, BAR_WIDTH, gh};
}

bool ScrollContainer::overlay_has_point(Vec2 local) const {
  return max_scroll() > 0 && bar_rect().has_point(local);
}

void ScrollContainer::pointer_event(PointerEvent& event) {
  Control::pointer_event(event);
  if (event.handled) return;
  switch (event.type) {
    case PointerType::WHEEL:
      if (max_scroll() > 0) {
        set_scroll(_scroll - event.wheel * WHEEL_STEP);
        event.handled = true;
      }
      break;
    case PointerType::PRESS:
      if (event.button == BUTTON_LEFT && overlay_has_point(event.local)) {
        const Rect2 g = grabber_rect();
        _dragging_bar = true;
        // A press on the grabber keeps the gripped spot under the pointer. A press elsewhere on
        // the bar scrolls nothing yet; the next motion centres the grabber on the pointer.
        _drag_offset = g.has_point(event.local) ? event.local.y - g.position.y : g.size.y / 2;
        event.handled = true;
      }
      break;
    case PointerType::MOTION:
      _bar_hover = overlay_has_point(event.local);
      if (_dragging_bar) {
        const float travel = size().y - grabber_rect().size.y;
        // Reverses grabber_rect(): with a travel of 120, pointer 90 and grip 30 give 60 / 120 *
        // 300 = 150. The check avoids dividing by zero, and set_scroll() clamps drags past either
        // end.
        if (travel > 0) set_scroll((event.local.y - _drag_offset) / travel * max_scroll());
        event.handled = true;
      }
      break;
    case PointerType::RELEASE:
      if (_dragging_bar && event.button == BUTTON_LEFT) {
        _dragging_bar = false;
        event.handled = true;
      }
      break;
    case PointerType::LEAVE:
      _bar_hover = false;
      break;
    default:
      break;
  }
}

void ScrollContainer::draw_overlay(Canvas& canvas) {
  if (max_scroll() <= 0) return;
  auto style = [&](const char* name) { return get_style_for("VScrollBar", name); };
  style("scroll").draw(canvas, bar_rect());
  const char* grabber = _dragging_bar ? "grabber_pressed"
                        : _bar_hover  ? "grabber_highlight"
                                      : "grabber";
  style(grabber).draw(canvas, grabber_rect());
}

}  // namespace drovik::gui
