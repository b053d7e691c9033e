#pragma once
#include "platform/gui/control.hpp"

namespace drovik::gui {

// Draws its "panel" style box over its rectangle.
class Panel : public Control {
 public:
  Panel() = default;
  const char* kind() const override { return "Panel"; }
  void draw(Canvas& canvas) override;
};

// A panel that lays its children over the content rectangle of its "panel" style box (inside
// the border and margins) and is at least as large as they need plus the box.
class PanelContainer : public Control {
 public:
  PanelContainer() = default;
  const char* kind() const override { return "PanelContainer"; }
  void draw(Canvas& canvas) override;
  void layout() override;

 protected:
  Vec2 content_minimum_size() const override;
};

// A plain filled rectangle.
class ColorRect : public Control {
 public:
  explicit ColorRect(Color color = WHITE) : _color(color) {}
  const char* kind() const override { return "ColorRect"; }
  void set_color(Color c) { _color = c; }
  Color color() const { return _color; }
  void draw(Canvas& canvas) override;

 private:
  Color _color;
};

}  // namespace drovik::gui
