/*
 * Turns pointer events from a hook on the gui root into drags and flings. _watch follows a press
 * through motion to release and records timed samples; the release of a drag takes its speed from
 * them, and process then moves the list on frame by frame. Both work on the exact _pos, while the
 * container gets it rounded.
 */
#include "client/ui/touch_scroll.hpp"

#include <algorithm>
#include <cmath>

#include "client/ui/screen.hpp"
#include "platform/core/clock.hpp"
#include "platform/gui/root.hpp"

namespace drovik {

TouchScroll::TouchScroll() {
  _hook_into_root();
}

// The constructor may run before there is a root, so process tries again until the hook is in;
// _hooked prevents a second one.
void TouchScroll::_hook_into_root() {
  if (_hooked) return;
  gui::Root* target = root() ? root() : gui::current_root();
  if (!target) return;
  target->add_input_hook(life(), [this](gui::PointerEvent& event) { _watch(event); });
  _hooked = true;
}

void TouchScroll::_show(double position) {
  set_scroll(static_cast<float>(std::round(position)));
}

// Two samples are kept however old they are, because _start_fling reads the first and the last but
// one.
void TouchScroll::_trim(double now) {
  while (_samples.size() > 2 && now - _samples.front().time > SAMPLE_WINDOW) _samples.pop_front();
}

void TouchScroll::_watch(gui::PointerEvent& event) {
  if (!is_inside_tree() || !is_visible_in_tree()) return;
  const double now = core::now_seconds();
  const gui::Vec2 at = event.position;

  if (event.is_left_press()) {
    if (!canvas_rect().has_point(at) || at.x <= Screen::EDGE) return;
    _pressing = true;
    _dragging = false;
    // A new press also catches a list that is still flinging.
    _flinging = false;
    _velocity = 0.0;
    _pos = scroll();
    _anchor_y = at.y;
    _press_point = at;
    _anchor_scroll = _pos;
    _samples.assign(1, {now, at.y});
    return;  // the control under the press still gets it
  }
  if (!_pressing) return;

  if (event.is_left_release()) {
    _pressing = false;
    if (_dragging) {
      _dragging = false;
      _start_fling(at.y, now);
    }
    return;  // passed on: a tap reaches its button
  }

  if (event.type != gui::PointerType::MOTION) return;
  if (!_dragging) {
    if (std::abs(at.y - _anchor_y) <= DRAG_START) return;
    _dragging = true;
    if (gui::Root* r = root()) r->cancel_presses_at(_press_point);
    // Re-anchored, so the list does not jump by the distance needed to recognise the drag.
    _anchor_y = at.y;
    _anchor_scroll = _pos;
  }
  // The list moves with the pointer: anchored at scroll 100 and y 200, a pointer at y 170 gives
  // 130.
  _pos = std::clamp(_anchor_scroll - (at.y - _anchor_y), 0.0, static_cast<double>(max_scroll()));
  _show(_pos);
  _samples.push_back({now, at.y});
  _trim(now);
  event.handled = true;
}

void TouchScroll::_start_fling(double release_y, double now) {
  _samples.push_back({now, release_y});
  _trim(now);
  const Sample& first = _samples.front();
  const double span = now - first.time;
  const Sample& before_release = _samples[_samples.size() - 2];
  // A pointer that rested before it was lifted gives no fling.
  if (span <= MIN_SAMPLE_SPAN || now - before_release.time > SAMPLE_WINDOW) return;
  // Moving from y 300 to 260 in 0.05 seconds gives a speed of 800 units a second.
  _velocity = std::clamp(-(release_y - first.y) / span, -MAX_FLING, MAX_FLING);
  _flinging = std::abs(_velocity) >= MIN_FLING;
}

void TouchScroll::process(double dt) {
  gui::ScrollContainer::process(dt);
  _hook_into_root();
  if (!_flinging) return;
  // Rounding alone accounts for at most half a unit of difference.
  if (std::abs(_pos - scroll()) > MOVED_ELSEWHERE) {
    _flinging = false;  // set from code, the wheel or the bar: leave the list where it is
    return;
  }
  const double greatest = max_scroll();
  _pos += _velocity * dt;
  // Using the elapsed time makes the decay independent of the frame rate: about 9% of the speed is
  // left after one second.
  _velocity *= std::exp(-DECAY * dt);
  if (_pos <= 0.0 || _pos >= greatest) {
    _pos = std::clamp(_pos, 0.0, greatest);
    _flinging = false;
  } else if (std::abs(_velocity) < STOP_SPEED) {
    _flinging = false;
  }
  _show(_pos);
}

}  // namespace drovik
