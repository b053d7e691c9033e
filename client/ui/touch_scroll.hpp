#pragma once

#include <deque>

#include "platform/core/signal.hpp"
#include "platform/gui/scroll_container.hpp"

namespace drovik {

// The vertical scroll container of every long list, with kinetic touch scrolling of its own. It
// watches pointer input before any control gets it, so the buttons of the list (and overlays, and
// a fresh screen's input guard) never hide a press from it. A press that moves more than
// DRAG_START units vertically becomes a drag: the presses of the buttons under the press point are
// cancelled, and the list follows the pointer. A quick release flings the list on with an
// exponentially decaying speed. A press and release without such a move is a plain tap.
class TouchScroll : public gui::ScrollContainer {
 public:
  static constexpr double DRAG_START = 8.0;
  static constexpr double DECAY = 2.4;
  static constexpr double MIN_FLING = 60.0;
  static constexpr double MAX_FLING = 5000.0;
  static constexpr double SAMPLE_WINDOW = 0.08;
  // Release speeds need samples at least this far apart.
  static constexpr double MIN_SAMPLE_SPAN = 0.005;
  static constexpr double STOP_SPEED = 12.0;
  // More drift than this between the exact and the shown position: something else scrolled.
  static constexpr double MOVED_ELSEWHERE = 1.5;

  struct Sample {
    double time;
    double y;
  };

  TouchScroll();
  const char* kind() const override { return "TouchScroll"; }

  bool pressing() const { return _pressing; }
  bool dragging() const { return _dragging; }
  bool flinging() const { return _flinging; }
  double velocity() const { return _velocity; }
  // The exact scroll position (the list shows it rounded).
  double exact_position() const { return _pos; }
  const std::deque<Sample>& samples() const { return _samples; }

  void process(double dt) override;

 private:
  void _watch(gui::PointerEvent& event);
  void _hook_into_root();
  void _trim(double now);
  void _start_fling(double release_y, double now);
  void _show(double position);

  bool _pressing = false;
  bool _dragging = false;
  double _anchor_y = 0.0;
  double _anchor_scroll = 0.0;
  double _pos = 0.0;
  double _velocity = 0.0;
  bool _flinging = false;
  std::deque<Sample> _samples;
  gui::Vec2 _press_point;
  bool _hooked = false;
};

}  // namespace drovik
