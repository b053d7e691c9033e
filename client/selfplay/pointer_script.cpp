/*
 * Turns canvas points into window points and pushes them into the app as pointer events, with a
 * search that finds the list to aim them at.
 */
#include "client/selfplay/pointer_script.hpp"

#include "client/ui/touch_scroll.hpp"
#include "platform/anim/awaitables.hpp"
#include "platform/app/app.hpp"

namespace drovik {

PointerScript::PointerScript(app::App& app) : _app(app) {}

gui::Vec2 PointerScript::to_window(gui::Vec2 canvas) const {
  return _app.canvas_to_window(canvas);
}

void PointerScript::press(gui::Vec2 canvas) {
  _app.push_press(to_window(canvas));
}

void PointerScript::release(gui::Vec2 canvas) {
  _app.push_release(to_window(canvas));
}

void PointerScript::move(gui::Vec2 canvas) {
  _app.push_motion(to_window(canvas));
}

anim::Task<gui::Vec2> PointerScript::drag(gui::Vec2 from, int steps, double step_y) {
  gui::Vec2 point = from;
  press(point);
  // Each motion gets its own frame: from y 400, 20 steps of -10 end at 200 after 20 frames. With
  // zero steps the press and release share one point.
  for (int i = 0; i < steps; ++i) {
    point.y += static_cast<float>(step_y);
    move(point);
    co_await anim::next_frame();
  }
  release(point);
  co_return point;
}

TouchScroll* first_touch_scroll(gui::Control& root) {
  if (auto* found = dynamic_cast<TouchScroll*>(&root)) return found;
  for (const auto& child : root.children()) {
    if (TouchScroll* found = first_touch_scroll(*child)) return found;
  }
  return nullptr;
}

}  // namespace drovik
