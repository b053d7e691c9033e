#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/signal.hpp"
#include "platform/gui/control.hpp"

namespace drovik::gui {

class Canvas;

// The top of a control tree: it covers the canvas, routes input, runs the per-frame step, frees
// what was marked to be freed and draws everything in depth order.
//
// Pointer routing: every pointer event first goes to the before-controls hooks (in the order they
// were added; any of them may mark it handled, which keeps it from the controls; later hooks
// still see it). Then it goes to the topmost visible control under the pointer whose filter is
// not IGNORE (the reverse of the draw order); a PASS control hands an unhandled event on to its
// holder, a STOP control ends it. A control that took a left press receives the motion and the
// release that follow until the button goes up, wherever the pointer is.
class Root : public Control {
 public:
  Root();
  ~Root() override;
  const char* kind() const override { return "Root"; }

  // ---- input (positions on the canvas)
  void push_pointer(PointerEvent event);
  void push_key(Key key);
  void push_key(KeyEvent event);
  void push_text(const std::string& utf8);
  // Before-controls hook: sees every pointer event first. Lives until `owner` expires or the
  // connection is ended.
  core::Connection add_input_hook(core::LifeToken owner, std::function<void(PointerEvent&)> hook);
  // Every key and every text watched before the focused control gets it; a hook that sets
  // `handled` keeps it from the focus and from `unhandled_key`.
  core::Connection add_key_hook(core::LifeToken owner, std::function<void(KeyEvent&)> hook);
  // Keys that no hook and no focused control took.
  core::Signal<KeyEvent&> unhandled_key;
  // Where the pointer was last seen on the canvas, and whether the left button is held.
  Vec2 pointer_position() const { return _pointer; }
  bool left_down() const { return _left_down; }
  Control* hovered() const { return _hovered; }
  // The control holding the pointer since its left press, if any.
  Control* pointer_capture() const { return _capture; }
  // The topmost control under a canvas point that takes pointer input (what a press would hit).
  Control* control_at(Vec2 canvas_point) const;
  // Cancels the pending press of every visible, enabled button whose rectangle holds the point.
  void cancel_presses_at(Vec2 canvas_point);
  Control* focus_owner() const { return _focus; }
  void set_focus(Control* control);

  // ---- frame
  // Runs every control's per-frame step (controls added during it start next frame) and counts
  // the frame.
  void process_frame(double dt);
  // Frees every control marked to be freed.
  void free_queued();
  // Lays out and draws the tree; canvas point p shows at window pixel offset + p *
  // pixels_per_unit, and nothing is drawn outside the canvas' own rectangle.
  void render(Canvas& canvas, float pixels_per_unit, Vec2 offset = {});
  std::uint64_t frame_count() const { return _frames; }

  // Called by controls.
  void forget(Control& control);  // a control leaves the tree (freed or detached)
  void enqueue_free(Control& control);

 private:
  struct Item {
    Control* control;
    int depth;
    float opacity;
    Transform2D transform;
    std::optional<Rect2> clip;  // canvas units
    bool overlay = false;
  };
  void collect(Control& control, int depth, float opacity, const Transform2D& transform,
               std::optional<Rect2> clip, std::vector<Item>& out) const;
  std::vector<Item> draw_list() const;
  void route(PointerEvent& event);
  void deliver(Control& control, PointerEvent& event, bool bubble);
  void update_hover(Control* now);

  core::Signal<PointerEvent&> _hooks;
  core::Signal<KeyEvent&> _key_hooks;
  Vec2 _pointer;
  bool _left_down = false;
  Control* _hovered = nullptr;
  Control* _capture = nullptr;
  Control* _focus = nullptr;
  // Clears the queue entries of a control and everything inside it.
  void drop_from_free_queue(Control& control);

  // Controls marked to be freed, in marking order; an entry is cleared (not erased) when its
  // control leaves the tree first, so that no removal searches the queue.
  std::vector<Control*> _free_queue;
  std::size_t _queued_count = 0;  // entries still set
  std::uint64_t _frames = 0;
};

// The root the application runs (nothing before it started); services use it to reach the tree.
Root* current_root();
void set_current_root(Root* root);
// The number of frames the current root has stepped (0 without one).
std::uint64_t frame_count();

}  // namespace drovik::gui
