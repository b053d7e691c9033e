/*
 * Keeps the tree of controls: a control owns its children, points to its parent and finds the root
 * by walking up. The root holds hover, focus and the queue of controls to free, so it is told to
 * forget a control that leaves its tree or is destroyed. Sizes are settled from parent to child,
 * while transforms, visibility, opacity and depth combine along the parent chain. Theme values
 * come from a control's own overrides, then the nearest theme that has them, then the fallback
 * theme.
 */
#include "platform/gui/control.hpp"

#include <algorithm>

#include "platform/gui/canvas.hpp"
#include "platform/gui/root.hpp"

namespace drovik::gui {

Control::Control() = default;

Control::~Control() {
  _life.end();
  // Listeners run while the parent link and the children are still in place.
  tree_exiting.emit();
  // While the root itself is being destroyed, root() gives null here, because its Root part is
  // already gone and the cast fails.
  if (Root* r = root()) r->forget(*this);
  // Children go first, last to first, while this control is still whole.
  while (!_children.empty()) _children.pop_back();
}

void Control::adopt(std::unique_ptr<Control> child) {
  if (!child) return;
  child->_parent = this;
  _children.push_back(std::move(child));
  // Called last, when the child is in the list and its parent is set.
  children_changed();
}

std::unique_ptr<Control> Control::remove_child(Control& child) {
  auto it = std::find_if(_children.begin(), _children.end(),
                         [&](const auto& c) { return c.get() == &child; });
  if (it == _children.end()) return nullptr;
  if (Root* r = root()) r->forget(child);
  // Ownership passes to the caller, so ignoring the result destroys the child.
  std::unique_ptr<Control> out = std::move(*it);
  _children.erase(it);
  out->_parent = nullptr;
  children_changed();
  return out;
}

void Control::free_queued_children(Root& root) {
  // Both lists keep the children's order. Until kept is moved back, _children holds only emptied
  // pointers, so nothing may walk it in between.
  std::vector<std::unique_ptr<Control>> kept;
  std::vector<std::unique_ptr<Control>> freed;
  kept.reserve(_children.size());
  for (auto& child : _children) {
    (child->_free_slot != NO_FREE_SLOT ? freed : kept).push_back(std::move(child));
  }
  _children = std::move(kept);
  for (auto& child : freed) {
    root.forget(*child);
    child->_parent = nullptr;
  }
  children_changed();
  // `freed` goes here, first to last, with the tree already whole again.
}

bool Control::reparent(Control& new_holder) {
  // Moving a control under itself or a descendant would make the branch own itself, cut off from
  // the tree.
  if (_parent == nullptr || &new_holder == this || is_ancestor_of(new_holder)) return false;
  Control* old = _parent;
  auto it = std::find_if(old->_children.begin(), old->_children.end(),
                         [&](const auto& c) { return c.get() == this; });
  // Used without a check, since adopt() and remove_child() keep the parent pointer and the
  // parent's list in step.
  std::unique_ptr<Control> self = std::move(*it);
  old->_children.erase(it);
  // Only a move between trees (or out of one) loses hover, capture and focus.
  if (Root* r = old->root(); r != nullptr && r != new_holder.root()) r->forget(*this);
  _parent = nullptr;
  old->children_changed();
  // Adopting appends, so a control given its present parent again moves to the end of that list.
  new_holder.adopt(std::move(self));
  return true;
}

void Control::move_child(Control& child, std::size_t index) {
  auto it = std::find_if(_children.begin(), _children.end(),
                         [&](const auto& c) { return c.get() == &child; });
  if (it == _children.end()) return;
  std::unique_ptr<Control> held = std::move(*it);
  _children.erase(it);
  // The index counts places after the removal, and one too large means last. Moving A to 1 in A,
  // B, C gives B, A, C.
  index = std::min(index, _children.size());
  _children.insert(_children.begin() + static_cast<std::ptrdiff_t>(index), std::move(held));
  children_changed();
}

Control* Control::child(std::size_t index) const {
  return index < _children.size() ? _children[index].get() : nullptr;
}

Root* Control::root() const {
  const Control* c = this;
  while (c->_parent != nullptr) c = c->_parent;
  // Null when the topmost control is not a Root, as in a detached branch.
  return dynamic_cast<Root*>(const_cast<Control*>(c));
}

bool Control::is_ancestor_of(const Control& other) const {
  // Starts at the parent, so a control is not its own ancestor.
  for (const Control* c = other._parent; c != nullptr; c = c->_parent) {
    if (c == this) return true;
  }
  return false;
}

void Control::queue_free() {
  if (_queued) return;
  _queued = true;
  _life.end();
  // Without a root but with a parent, the control is destroyed inside this call, as the pointer
  // from remove_child() is dropped. Callers must not touch it afterwards.
  if (Root* r = root()) {
    r->enqueue_free(*this);
  } else if (_parent != nullptr) {
    // Detached from any root: nothing will come back for it, so it goes now.
    _parent->remove_child(*this);
  }
  // A control with neither holder nor root is owned by whoever holds its pointer.
}

bool Control::is_being_freed() const {
  // A queued ancestor counts too, since it takes its children with it.
  for (const Control* c = this; c != nullptr; c = c->_parent) {
    if (c->_queued) return true;
  }
  return false;
}

void Control::set_size(Vec2 s) {
  _size = s;
}

Vec2 Control::minimum_size() const {
  const Vec2 content = content_minimum_size();
  // Taken for each axis apart: a custom minimum of (50, 0) and content of (30, 20) give (50, 20).
  return {std::max(_custom_min.x, content.x), std::max(_custom_min.y, content.y)};
}

Transform2D Control::local_transform() const {
  // The product acts from right to left: the pivot moves to the origin, then scale, rotation and
  // the move into place follow. At position (0, 0) with pivot (10, 10) and scale 2, the point (10,
  // 10) stays put and (0, 0) lands on (-10, -10).
  Transform2D t = Transform2D::translation(_position + _pivot);
  if (_rotation != 0.0f) t = t * Transform2D::rotation(_rotation);
  if (_scale != Vec2(1, 1)) t = t * Transform2D::scaling(_scale);
  return t * Transform2D::translation(-_pivot);
}

Transform2D Control::canvas_transform() const {
  Transform2D t = local_transform();
  // The parent's transform goes on the left, so that it acts after the child's.
  for (const Control* c = _parent; c != nullptr; c = c->_parent) t = c->local_transform() * t;
  return t;
}

Vec2 Control::to_local(Vec2 canvas_point) const {
  return canvas_transform().inverse().apply(canvas_point);
}

Rect2 Control::canvas_rect() const {
  // The result is the upright box around the transformed corners: a 10 by 10 control turned by 45
  // degrees gives about 14.1 by 14.1.
  const Transform2D t = canvas_transform();
  const Vec2 corners[4] = {t.apply({0, 0}), t.apply({_size.x, 0}), t.apply(_size),
                           t.apply({0, _size.y})};
  Vec2 lo = corners[0], hi = corners[0];
  for (const Vec2& c : corners) {
    lo = Vec2(std::min(lo.x, c.x), std::min(lo.y, c.y));
    hi = Vec2(std::max(hi.x, c.x), std::max(hi.y, c.y));
  }
  return {lo, hi - lo};
}

bool Control::has_point(Vec2 local) const {
  return Rect2({0, 0}, _size).has_point(local);
}

bool Control::is_visible_in_tree() const {
  for (const Control* c = this; c != nullptr; c = c->_parent) {
    if (!c->_visible) return false;
  }
  return true;
}

float Control::effective_opacity() const {
  float a = 1.0f;
  // Factors multiply, so 0.5 inside 0.5 gives 0.25.
  for (const Control* c = this; c != nullptr; c = c->_parent) a *= c->_opacity;
  return a;
}

int Control::effective_depth() const {
  int d = 0;
  for (const Control* c = this; c != nullptr; c = c->_parent) d += c->_depth;
  return d;
}

void Control::pointer_event(PointerEvent& event) {
  if (on_pointer) on_pointer(event);
}

bool Control::is_hovered() const {
  Root* r = root();
  return r != nullptr && r->hovered() == this;
}

bool Control::has_focus() const {
  Root* r = root();
  return r != nullptr && r->focus_owner() == this;
}

void Control::grab_focus() {
  if (Root* r = root(); r != nullptr && accepts_focus()) r->set_focus(this);
}

void Control::release_focus() {
  // A control that does not own the focus cannot clear it for the one that does.
  if (Root* r = root(); r != nullptr && r->focus_owner() == this) r->set_focus(nullptr);
}

void Control::process(double dt) {
  if (on_process) on_process(dt);
}

void Control::draw(Canvas& /*canvas*/) {}

void Control::update_layout() {
  // The size is raised to the minimum but not reduced here. layout() comes before the children's
  // own update, so they start from the rectangles it gave them.
  const Vec2 least = minimum_size();
  _size = Vec2(std::max(_size.x, least.x), std::max(_size.y, least.y));
  layout();
  // Goes by index and reads the size on each turn, so a list that changes during the walk leaves
  // no dangling iterator.
  for (std::size_t i = 0; i < _children.size(); ++i) _children[i]->update_layout();
}

void Control::add_style_override(const std::string& name, const StyleBox& box) {
  _style_overrides.insert_or_assign(name, box);
}
void Control::add_color_override(const std::string& name, const Color& color) {
  _color_overrides.insert_or_assign(name, color);
}
void Control::add_constant_override(const std::string& name, int value) {
  _constant_overrides.insert_or_assign(name, value);
}
void Control::add_font_override(const std::string& name, FontPtr font) {
  _font_overrides.insert_or_assign(name, std::move(font));
}
void Control::add_font_size_override(const std::string& name, int size) {
  _font_size_overrides.insert_or_assign(name, size);
}
void Control::remove_overrides() {
  _style_overrides.clear();
  _color_overrides.clear();
  _constant_overrides.clear();
  _font_overrides.clear();
  _font_size_overrides.clear();
}

namespace {
// Walks the installed themes from `from` up, then the fallback theme.
template <class F>
auto lookup(const Control* from, F&& get) -> decltype(get(fallback_theme())) {
  for (const Control* c = from; c != nullptr; c = c->parent()) {
    if (c->theme()) {
      // A theme without the entry is passed over and the walk goes on. A stored constant of 0
      // counts as found, since the optional around it tests true.
      if (auto v = get(*c->theme())) return v;
    }
  }
  return get(fallback_theme());
}
}  // namespace

StyleBox Control::get_style(const std::string& name) const {
  return get_style_for(kind(), name);
}

StyleBox Control::get_style_for(const std::string& k, const std::string& name) const {
  // Overrides are keyed by name alone, so one applies whatever k is asked for.
  if (auto it = _style_overrides.find(name); it != _style_overrides.end()) return it->second;
  auto box = lookup(this, [&](const Theme& t) { return t.style(k, name); });
  if (box) return *box;
  // No theme has the style, so the box is given neither a fill nor a visible border.
  StyleBox empty;
  empty.draw_center = false;
  empty.border.a = 0;
  return empty;
}

Color Control::get_color(const std::string& name) const {
  if (auto it = _color_overrides.find(name); it != _color_overrides.end()) return it->second;
  const std::string k = kind();
  return lookup(this, [&](const Theme& t) { return t.color(k, name); }).value_or(WHITE);
}

int Control::get_constant(const std::string& name) const {
  if (auto it = _constant_overrides.find(name); it != _constant_overrides.end()) return it->second;
  const std::string k = kind();
  return lookup(this, [&](const Theme& t) { return t.constant(k, name); }).value_or(0);
}

FontPtr Control::get_font(const std::string& name) const {
  // A null font stored as an override is ignored, and the search goes on to the themes.
  if (auto it = _font_overrides.find(name); it != _font_overrides.end() && it->second) {
    return it->second;
  }
  const std::string k = kind();
  FontPtr f = lookup(this, [&](const Theme& t) { return t.font(k, name); });
  if (f) return f;
  // A second walk, made when the name was found nowhere, so a named font in a distant theme wins
  // over the default font of a nearer one.
  return lookup(this, [&](const Theme& t) -> FontPtr { return t.default_font(); });
}

int Control::get_font_size(const std::string& name) const {
  if (auto it = _font_size_overrides.find(name); it != _font_size_overrides.end()) {
    return it->second;
  }
  const std::string k = kind();
  if (auto s = lookup(this, [&](const Theme& t) { return t.font_size(k, name); })) return *s;
  // Default sizes are searched in the same second step, with 16 when no theme sets one.
  return lookup(this, [&](const Theme& t) { return t.default_font_size(); }).value_or(16);
}

}  // namespace drovik::gui
