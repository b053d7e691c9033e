/*
 * Flattens the control tree into one list sorted by depth. Rendering walks it forwards and hit
 * testing walks it backwards, so what is drawn last at a point is asked first. Pointer events pass
 * the hooks, update hover and capture, then climb from the target through its holders; keys and
 * text pass the key hooks, then reach the focused control. The hovered, capturing and focused
 * controls are plain pointers, so forget must run for a control before it leaves the tree.
 * Controls marked to be freed stay in the tree until free_queued runs.
 */
#include "platform/gui/root.hpp"

#include <algorithm>

#include "platform/gui/button.hpp"
#include "platform/gui/canvas.hpp"

namespace drovik::gui {

namespace {
Root* g_current = nullptr;
}

Root* current_root() {
  return g_current;
}
void set_current_root(Root* root) {
  g_current = root;
}
std::uint64_t frame_count() {
  return g_current ? g_current->frame_count() : 0;
}

Root::Root() {
  set_mouse_filter(MouseFilter::IGNORE);
}

Root::~Root() {
  if (g_current == this) g_current = nullptr;
  _hovered = _capture = _focus = nullptr;
  for (Control* c : _free_queue) {
    // The slot is an index into this queue, so it must not outlive it.
    if (c != nullptr) c->_free_slot = Control::NO_FREE_SLOT;
  }
  _free_queue.clear();
  _queued_count = 0;
  // The children go in ~Control, when this is no longer a Root: they find no root to tell.
}

// ---- input

core::Connection Root::add_input_hook(core::LifeToken owner,
                                      std::function<void(PointerEvent&)> hook) {
  return _hooks.connect(std::move(owner), std::move(hook));
}

void Root::collect(Control& control, int depth, float opacity, const Transform2D& transform,
                   std::optional<Rect2> clip, std::vector<Item>& out) const {
  if (!control.visible()) return;
  depth += control.depth();
  opacity *= control.opacity();
  // The root's own transform is left out: the walk starts from the one passed in, so items from
  // draw_list are in canvas units and render adds the window's scale and offset.
  const Transform2D t = &control == this ? transform : transform * control.local_transform();
  if (control.clip_contents()) {
    // The clip is axis-aligned on the canvas: the bounds of the (possibly rotated) control.
    const Vec2 corners[4] = {t.apply({0, 0}), t.apply({control.size().x, 0}),
                             t.apply(control.size()), t.apply({0, control.size().y})};
    Vec2 lo = corners[0], hi = corners[0];
    for (const Vec2& c : corners) {
      lo = Vec2(std::min(lo.x, c.x), std::min(lo.y, c.y));
      hi = Vec2(std::max(hi.x, c.x), std::max(hi.y, c.y));
    }
    const Rect2 own(lo, hi - lo);
    // Nested clips only narrow: a holder spanning 0 to 100 and a child spanning 50 to 150 leave 50
    // to 100. The clip is passed by value, so siblings are not affected.
    clip = clip ? clip->intersection(own) : own;
  }
  out.push_back(Item{&control, depth, opacity, t, clip, false});
  for (const auto& child : control.children()) collect(*child, depth, opacity, t, clip, out);
  // Added after the children, so the overlay covers those at the same depth or lower.
  if (control.has_overlay()) out.push_back(Item{&control, depth, opacity, t, clip, true});
}

std::vector<Root::Item> Root::draw_list() const {
  std::vector<Item> items;
  const_cast<Root*>(this)->collect(*const_cast<Root*>(this), 0, 1.0f, Transform2D{}, std::nullopt,
                                   items);
  // Depths add up along the tree. The sort must be stable: at equal depth, tree order decides what
  // lies on top, for drawing and for hit testing alike.
  std::stable_sort(items.begin(), items.end(),
                   [](const Item& a, const Item& b) { return a.depth < b.depth; });
  return items;
}

Control* Root::control_at(Vec2 p) const {
  const std::vector<Item> items = draw_list();
  for (auto it = items.rbegin(); it != items.rend(); ++it) {
    Control* c = it->control;
    if (c == this || c->mouse_filter() == MouseFilter::IGNORE || c->is_being_freed()) {
      continue;
    }
    // The clip is in canvas units, so it is tested with the canvas point, before that point is
    // turned into the control's own coordinates.
    if (it->clip && !it->clip->has_point(p)) continue;
    const Vec2 local = it->transform.inverse().apply(p);
    if (it->overlay ? c->overlay_has_point(local) : c->has_point(local)) return c;
  }
  return nullptr;
}

void Root::deliver(Control& target, PointerEvent& event, bool bubble) {
  for (Control* c = &target; c != nullptr && c != this; c = bubble ? c->parent() : nullptr) {
    // What is marked to be freed (a dialog that closed itself) takes nothing more, nor does
    // anything inside it, though it stays in the tree until the frame ends.
    if (c->is_being_freed()) break;
    // An ignoring holder is passed over, but the event still climbs to the holders above it.
    if (c->mouse_filter() == MouseFilter::IGNORE) continue;
    // Taken before the handler runs, because afterwards the control may be gone and only the token
    // can be asked.
    const core::LifeToken alive = c->life();
    const MouseFilter filter = c->mouse_filter();
    event.local = c->to_local(event.position);
    c->pointer_event(event);
    // The handler may have freed or detached the control: stop there. A wheel turn is not
    // stopped by a control that has no use for it (a row, a label, a button inside a list): it
    // goes on up to the nearest holder that takes it, such as the list's scroll container.
    const bool stops = filter == MouseFilter::STOP && event.type != PointerType::WHEEL;
    if (alive.expired() || event.handled || stops) break;
    // A control moved out of this tree has other holders, or none, and they must not receive the
    // rest of this event.
    if (c->root() != this) break;
  }
}

void Root::update_hover(Control* now) {
  if (now == _hovered) return;
  Control* old = _hovered;
  // Changed before LEAVE is delivered, so that if the handler removes the newly hovered control,
  // forget finds it here and clears it.
  _hovered = now;
  if (old != nullptr) {
    PointerEvent leave;
    leave.type = PointerType::LEAVE;
    leave.position = _pointer;
    leave.left_down = _left_down;
    deliver(*old, leave, false);
  }
  // ENTER is sent only if the LEAVE handler neither removed the control nor moved the hover
  // elsewhere.
  if (_hovered != nullptr && _hovered == now) {
    PointerEvent enter;
    enter.type = PointerType::ENTER;
    enter.position = _pointer;
    enter.left_down = _left_down;
    deliver(*_hovered, enter, false);
  }
}

void Root::route(PointerEvent& event) {
  if (event.type == PointerType::MOTION) {
    // Must come before _pointer is overwritten: from (10, 5) to (14, 5) the movement is (4, 0).
    event.relative = event.position - _pointer;
  }
  _pointer = event.position;
  if (event.is_left_press()) _left_down = true;
  if (event.is_left_release()) _left_down = false;
  event.left_down = _left_down;

  update_layout();
  // Hooks run before the hit test, so a control they hide or mark to be freed is no longer found.
  // An event they handle still updates the hover but reaches no control.
  _hooks.emit(event);

  Control* under = control_at(event.position);
  if (_capture != nullptr) {
    // During a capture only the capturing control can be hovered, so a drag across other controls
    // sends them no ENTER.
    update_hover(under == _capture ? _capture : nullptr);
  } else {
    update_hover(under);
  }
  if (event.handled) {
    // The capture must end even when a hook took the release, or later motion would keep going to
    // the old control.
    if (event.is_left_release()) _capture = nullptr;
    return;
  }
  // Motion and releases follow the capture wherever the pointer is; presses and wheel turns go to
  // what lies under it.
  const bool captured = _capture != nullptr &&
                        (event.type == PointerType::MOTION || event.type == PointerType::RELEASE);
  Control* target = captured ? _capture : under;
  // Set before delivery, so a press handler that removes the target has the capture cleared by
  // forget.
  if (event.is_left_press() && target != nullptr) _capture = target;
  if (target != nullptr) deliver(*target, event, true);
  if (event.is_left_release()) {
    _capture = nullptr;
    // With the capture over, the control now under the pointer gets its ENTER without waiting for
    // the next motion.
    update_hover(control_at(_pointer));
  }
  // Runs after delivery, so a control that took the focus on this press keeps it. A left press on
  // empty space, or on a control that is neither the focused one nor inside it, drops the focus.
  if (event.is_left_press() && _focus != nullptr && _focus != target &&
      !(target != nullptr && _focus->is_ancestor_of(*target))) {
    set_focus(nullptr);
  }
}

void Root::push_pointer(PointerEvent event) {
  event.handled = false;
  route(event);
}

core::Connection Root::add_key_hook(core::LifeToken owner, std::function<void(KeyEvent&)> hook) {
  return _key_hooks.connect(std::move(owner), std::move(hook));
}

void Root::push_key(Key key) {
  KeyEvent event;
  event.key = key;
  push_key(std::move(event));
}

void Root::push_key(KeyEvent event) {
  event.handled = false;
  _key_hooks.emit(event);
  if (event.handled) return;
  if (_focus != nullptr) _focus->key_event(event);
  if (!event.handled) unhandled_key.emit(event);
}

void Root::push_text(const std::string& utf8) {
  KeyEvent event;
  event.key = Key::TEXT;
  event.text = utf8;
  _key_hooks.emit(event);
  if (!event.handled && _focus != nullptr) _focus->text_input(utf8);
}

void Root::set_focus(Control* control) {
  if (control == _focus) return;
  Control* old = _focus;
  _focus = control;
  // The old control is told first. Between two LineEdits the reverse order would start the
  // system's text input and then stop it.
  if (old != nullptr) old->focus_changed(false);
  if (_focus != nullptr) _focus->focus_changed(true);
}

void Root::cancel_presses_at(Vec2 p) {
  for (const Item& item : draw_list()) {
    auto* button = dynamic_cast<Button*>(item.control);
    if (item.overlay || button == nullptr || button->disabled() || !button->is_visible_in_tree()) {
      continue;
    }
    // Each enabled, visible button at the point is cancelled, including one that lies beneath
    // another control.
    if (button->has_point(item.transform.inverse().apply(p))) button->cancel_press();
  }
}

void Root::forget(Control& control) {
  auto inside = [&](Control* c) { return c == &control || control.is_ancestor_of(*c); };
  // Hover and capture are dropped silently, with no LEAVE; only the focused control is told of its
  // loss.
  if (_hovered != nullptr && inside(_hovered)) _hovered = nullptr;
  if (_capture != nullptr && inside(_capture)) _capture = nullptr;
  if (_focus != nullptr && inside(_focus)) {
    Control* old = _focus;
    _focus = nullptr;
    old->focus_changed(false);
  }
  drop_from_free_queue(control);
}

void Root::drop_from_free_queue(Control& control) {
  if (_queued_count == 0) return;
  std::vector<Control*> stack{&control};
  while (!stack.empty() && _queued_count > 0) {
    Control* c = stack.back();
    stack.pop_back();
    if (c->_free_slot != Control::NO_FREE_SLOT) {
      // The slot is emptied, not erased: erasing would shift the indexes other controls hold, and
      // free_queued may be walking the queue.
      _free_queue[c->_free_slot] = nullptr;
      c->_free_slot = Control::NO_FREE_SLOT;
      --_queued_count;
    }
    for (const auto& child : c->_children) stack.push_back(child.get());
  }
}

void Root::enqueue_free(Control& control) {
  // Marking a control twice keeps its first slot, so it is queued and counted once.
  if (control._free_slot != Control::NO_FREE_SLOT) return;
  control._free_slot = _free_queue.size();
  _free_queue.push_back(&control);
  ++_queued_count;
}

// ---- frame

void Root::process_frame(double dt) {
  ++_frames;
  std::vector<std::pair<Control*, core::LifeToken>> all;
  std::vector<Control*> stack{this};
  while (!stack.empty()) {
    Control* c = stack.back();
    stack.pop_back();
    // The list is fixed before any control runs: a control added during the frame waits for the
    // next one, and the token skips one destroyed meanwhile.
    all.emplace_back(c, c->life());
    // Pushed in reverse so that children come off the stack in their own order, after their
    // holder.
    for (auto it = c->children().rbegin(); it != c->children().rend(); ++it) {
      stack.push_back(it->get());
    }
  }
  for (auto& [control, token] : all) {
    if (!token.expired()) control->process(dt);
  }
}

void Root::free_queued() {
  // Freeing one control may mark others, which join the end of the queue: keep going until it is
  // used up. Siblings go together, in one pass over their holder's children.
  for (std::size_t i = 0; i < _free_queue.size(); ++i) {
    Control* c = _free_queue[i];
    if (c == nullptr) continue;
    if (Control* holder = c->parent()) {
      holder->free_queued_children(*this);
    } else {
      _free_queue[i] = nullptr;  // the root itself: nothing holds it
      c->_free_slot = Control::NO_FREE_SLOT;
      --_queued_count;
    }
  }
  _free_queue.clear();
}

void Root::render(Canvas& canvas, float pixels_per_unit, Vec2 offset) {
  update_layout();
  const Transform2D window =
      Transform2D::translation(offset) * Transform2D::scaling({pixels_per_unit, pixels_per_unit});
  // A root without a size (tests that draw a bare tree) clips nothing.
  const bool has_area = size().x > 0 && size().y > 0;
  const std::optional<Rect2> whole =
      has_area ? std::optional<Rect2>(Rect2(offset, size() * pixels_per_unit)) : std::nullopt;
  for (const Item& item : draw_list()) {
    canvas.set_transform(window * item.transform);
    canvas.set_opacity(item.opacity);
    if (item.clip) {
      // Clips are turned into window pixels here: at scale 2 and offset (10, 0), a clip at (5, 5)
      // sized 20x10 becomes (20, 10) sized 40x20.
      const Rect2 clip(offset + item.clip->position * pixels_per_unit,
                       item.clip->size * pixels_per_unit);
      canvas.set_clip(whole ? clip.intersection(*whole) : clip);
    } else {
      canvas.set_clip(whole);
    }
    // Only the drawing is skipped: control_at does not look at opacity, so a fully transparent
    // control still takes pointer events.
    if (item.opacity <= 0.0f) continue;
    if (item.overlay) {
      item.control->draw_overlay(canvas);
      continue;
    }
    item.control->draw(canvas);
    if (item.control->on_draw) item.control->on_draw(canvas);
  }
  canvas.set_clip(std::nullopt);
}

}  // namespace drovik::gui
