#pragma once

#include "platform/anim/task.hpp"
#include "platform/gui/geometry.hpp"

namespace drovik {

namespace app {
class App;
}
namespace gui {
class Control;
}
class TouchScroll;

// Synthetic left-button input given in canvas units, pushed into the app as if it came from the
// window. Canvas points become window pixels by the app's canvas mapping in force.
class PointerScript {
 public:
  explicit PointerScript(app::App& app);

  gui::Vec2 to_window(gui::Vec2 canvas) const;

  void press(gui::Vec2 canvas);
  void release(gui::Vec2 canvas);
  // A motion to `canvas` with the left button held (the app derives the relative movement from
  // the previous pushed point, which is where the script last was).
  void move(gui::Vec2 canvas);

  // Presses at `from`, then `steps` times moves `step_y` units down (negative: up) and waits a
  // frame, then releases at the last point. Returns that point.
  anim::Task<gui::Vec2> drag(gui::Vec2 from, int steps, double step_y);

 private:
  app::App& _app;
};

// The first TouchScroll in `root`'s tree, depth first in tree order; none when there is none.
TouchScroll* first_touch_scroll(gui::Control& root);

}  // namespace drovik
