#pragma once
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/lifetime.hpp"
#include "platform/core/signal.hpp"
#include "platform/gui/color.hpp"
#include "platform/gui/font.hpp"
#include "platform/gui/geometry.hpp"
#include "platform/gui/pointer_event.hpp"
#include "platform/gui/style_box.hpp"
#include "platform/gui/theme.hpp"

namespace drovik::gui {

class Canvas;
class Root;

// A node of the control tree. It owns its children (freeing it frees them), has a rectangle in
// its holder's coordinates, a draw depth added to its holder's (equal depths draw in tree order),
// visibility, an opacity multiplied into every draw of it and its children, scale and rotation
// about a pivot, a pointer filter, and hooks for drawing, pointer input and the per-frame step.
class Control {
 public:
  Control();
  virtual ~Control();
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;

  // The kind name under which the theme keeps this control's defaults.
  virtual const char* kind() const { return "Control"; }

  // ---- tree
  // Takes ownership and appends the child (drawn above its earlier siblings); returns it.
  template <class T>
  T* add_child(std::unique_ptr<T> child) {
    T* raw = child.get();
    adopt(std::move(child));
    return raw;
  }
  // Builds a child in place: `auto* l = panel->make<Label>("HI");`.
  template <class T, class... A>
  T* make(A&&... args) {
    return add_child(std::make_unique<T>(std::forward<A>(args)...));
  }
  // Detaches a child and hands it back (nothing when `child` is not a child of this).
  std::unique_ptr<Control> remove_child(Control& child);
  // Moves this control, with its children, to the end of `new_holder`'s children. The control
  // keeps its life token and connections. Refused (returns false) for the root, for a control
  // without a holder, or when `new_holder` lies inside this control.
  bool reparent(Control& new_holder);
  // Moves a child to `index` among its siblings (clamped).
  void move_child(Control& child, std::size_t index);
  Control* parent() const { return _parent; }
  const std::vector<std::unique_ptr<Control>>& children() const { return _children; }
  std::size_t child_count() const { return _children.size(); }
  Control* child(std::size_t index) const;
  // The root this control is attached to, or nothing while detached.
  Root* root() const;
  bool is_inside_tree() const { return root() != nullptr; }
  bool is_ancestor_of(const Control& other) const;

  // ---- life
  // Marks the control to be freed at the end of the frame (at once when it is detached). Its life
  // token expires at once, so bound listeners, tasks and tweens stop immediately.
  void queue_free();
  bool is_queued_for_deletion() const { return _queued; }
  // Marked to be freed, itself or through one of its holders: it takes no more pointer input.
  bool is_being_freed() const;
  core::LifeToken life() const { return _life.token(); }

  // ---- geometry (in the holder's coordinates)
  void set_position(Vec2 p) { _position = p; }
  Vec2 position() const { return _position; }
  // The size never drops below the minimum size (it grows at the next layout).
  void set_size(Vec2 s);
  Vec2 size() const { return _size; }
  void set_rect(const Rect2& r) {
    set_position(r.position);
    set_size(r.size);
  }
  Rect2 rect() const { return {_position, _size}; }
  void set_custom_minimum_size(Vec2 s) { _custom_min = s; }
  Vec2 custom_minimum_size() const { return _custom_min; }
  // The larger of the custom minimum and what the content needs.
  Vec2 minimum_size() const;
  // In a box container: take a share of the length left over.
  void set_expand(bool expand) { _expand = expand; }
  bool expand() const { return _expand; }

  // Rotation (radians, clockwise on screen) and scale apply about the pivot, in own units.
  void set_pivot(Vec2 p) { _pivot = p; }
  Vec2 pivot() const { return _pivot; }
  void set_scale(Vec2 s) { _scale = s; }
  Vec2 scale() const { return _scale; }
  void set_rotation(float radians) { _rotation = radians; }
  float rotation() const { return _rotation; }
  // Own coordinates → holder's coordinates.
  Transform2D local_transform() const;
  // Own coordinates → canvas.
  Transform2D canvas_transform() const;
  Vec2 to_local(Vec2 canvas_point) const;
  Vec2 to_canvas(Vec2 local_point) const { return canvas_transform().apply(local_point); }
  // The axis-aligned bounds of the control on the canvas.
  Rect2 canvas_rect() const;
  // Whether a point in own coordinates counts as over the control (its rectangle by default).
  virtual bool has_point(Vec2 local) const;

  // ---- visibility and draw order
  void set_visible(bool v) { _visible = v; }
  bool visible() const { return _visible; }
  void show() { _visible = true; }
  void hide() { _visible = false; }
  // Visible itself and every holder up to a root.
  bool is_visible_in_tree() const;
  void set_opacity(float a) { _opacity = a; }
  float opacity() const { return _opacity; }
  // The product of the opacities of this control and its holders.
  float effective_opacity() const;
  void set_depth(int d) { _depth = d; }
  int depth() const { return _depth; }
  // The sum of the depths of this control and its holders.
  int effective_depth() const;
  // Children (and their children) are cut to this control's rectangle when drawn and hit.
  void set_clip_contents(bool clip) { _clip = clip; }
  bool clip_contents() const { return _clip; }

  // ---- pointer input
  void set_mouse_filter(MouseFilter f) { _filter = f; }
  MouseFilter mouse_filter() const { return _filter; }
  // Called with every pointer event routed to this control (`local` filled in). Mark the event
  // handled to keep it from the holders of a PASS control. Built-in controls override this;
  // `on_pointer`, when set, runs first and may mark the event handled to pre-empt them.
  virtual void pointer_event(PointerEvent& event);
  std::function<void(PointerEvent&)> on_pointer;
  bool is_hovered() const;
  // Keyboard focus (text fields): only controls that accept it get it.
  virtual bool accepts_focus() const { return false; }
  bool has_focus() const;
  void grab_focus();
  void release_focus();
  virtual void focus_changed(bool /*focused*/) {}
  virtual void key_event(KeyEvent& /*event*/) {}
  virtual void text_input(const std::string& /*utf8*/) {}

  // ---- per-frame step: runs once per frame while the control is in the tree (hidden or not).
  virtual void process(double dt);
  std::function<void(double dt)> on_process;

  // ---- drawing: `draw` paints the control's built-in look, then `on_draw` paints on top, both in
  // own coordinates. Everything redraws every frame, so `queue_redraw` is only a statement of
  // intent kept for callers that change what they draw.
  virtual void draw(Canvas& canvas);
  std::function<void(Canvas&)> on_draw;
  void queue_redraw() {}
  // A control may also paint over its children (a scroll bar over the list): when has_overlay()
  // is true, draw_overlay runs right after its last descendant at the same depth, and points for
  // which overlay_has_point() holds hit the control before its children.
  virtual bool has_overlay() const { return false; }
  virtual void draw_overlay(Canvas& /*canvas*/) {}
  virtual bool overlay_has_point(Vec2 /*local*/) const { return false; }

  // ---- layout: containers place their children here; called for the whole tree before input
  // and before drawing each frame, and by update_layout() on demand.
  virtual void layout() {}
  // Lays out this control and everything below it now.
  void update_layout();

  // ---- theme: a control's own overrides win, then the nearest installed theme from here up, then
  // the fallback theme.
  void set_theme(ThemePtr theme) { _theme = std::move(theme); }
  const ThemePtr& theme() const { return _theme; }
  void add_style_override(const std::string& name, const StyleBox& box);
  void add_color_override(const std::string& name, const Color& color);
  void add_constant_override(const std::string& name, int value);
  void add_font_override(const std::string& name, FontPtr font);
  void add_font_size_override(const std::string& name, int size);
  void remove_overrides();
  StyleBox get_style(const std::string& name) const;
  // The same lookup under another kind's name (overrides of this control still win).
  StyleBox get_style_for(const std::string& kind, const std::string& name) const;
  Color get_color(const std::string& name) const;
  int get_constant(const std::string& name) const;
  // "font" and "font_size" fall back to the themes' default font and size (16 when none).
  FontPtr get_font(const std::string& name = "font") const;
  int get_font_size(const std::string& name = "font_size") const;

  // Emitted when the control is being destroyed, before its children go.
  core::Signal<> tree_exiting;

 protected:
  // What the content needs, before the custom minimum is applied.
  virtual Vec2 content_minimum_size() const { return {}; }
  // Called after a child was attached or detached.
  virtual void children_changed() {}

 private:
  friend class Root;
  static constexpr std::size_t NO_FREE_SLOT = static_cast<std::size_t>(-1);
  void adopt(std::unique_ptr<Control> child);
  // Detaches and frees, in one pass over the children, every child waiting in the root's free
  // queue (for the root: freeing many siblings must not cost a search per sibling).
  void free_queued_children(Root& root);

  Control* _parent = nullptr;
  std::vector<std::unique_ptr<Control>> _children;
  core::Lifetime _life;
  bool _queued = false;
  std::size_t _free_slot = NO_FREE_SLOT;  // where the root's free queue holds this control

  Vec2 _position;
  Vec2 _size;
  Vec2 _custom_min;
  bool _expand = false;
  Vec2 _pivot;
  Vec2 _scale{1, 1};
  float _rotation = 0.0f;
  bool _visible = true;
  float _opacity = 1.0f;
  int _depth = 0;
  bool _clip = false;
  MouseFilter _filter = MouseFilter::STOP;

  ThemePtr _theme;
  std::map<std::string, StyleBox> _style_overrides;
  std::map<std::string, Color> _color_overrides;
  std::map<std::string, int> _constant_overrides;
  std::map<std::string, FontPtr> _font_overrides;
  std::map<std::string, int> _font_size_overrides;
};

}  // namespace drovik::gui
