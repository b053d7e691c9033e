#pragma once
#include "platform/gui/control.hpp"

namespace drovik::gui {

// Stacks its visible children along one axis at their minimum length with `separation` units
// between them (theme constant "separation", 4 when unset), each stretched across the other axis.
// Children marked expand share the length left over. The box grows to what its children need.
class BoxContainer : public Control {
 public:
  explicit BoxContainer(bool vertical) : _vertical(vertical) {}
  void set_separation(int units) { add_constant_override("separation", units); }
  int separation() const { return get_constant("separation"); }
  void layout() override;
  bool vertical() const { return _vertical; }

 protected:
  Vec2 content_minimum_size() const override;

 private:
  bool _vertical;
};

class VBoxContainer : public BoxContainer {
 public:
  VBoxContainer() : BoxContainer(true) {}
  const char* kind() const override { return "VBoxContainer"; }
};

class HBoxContainer : public BoxContainer {
 public:
  HBoxContainer() : BoxContainer(false) {}
  const char* kind() const override { return "HBoxContainer"; }
};

}  // namespace drovik::gui
