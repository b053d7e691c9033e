/*
 * Draws style boxes and plain colour over a control's whole rectangle. A container gives its
 * children the same content rectangle, so they lie over one another.
 */
#include "platform/gui/panel.hpp"

#include <algorithm>

#include "platform/gui/canvas.hpp"

namespace drovik::gui {

void Panel::draw(Canvas& canvas) {
  get_style("panel").draw(canvas, Rect2({0, 0}, size()));
}

void PanelContainer::draw(Canvas& canvas) {
  get_style("panel").draw(canvas, Rect2({0, 0}, size()));
}

void PanelContainer::layout() {
  const Rect2 inner = get_style("panel").content_rect(Rect2({0, 0}, size()));
  for (const auto& child : children()) child->set_rect(inner);
}

Vec2 PanelContainer::content_minimum_size() const {
  Vec2 most;
  for (const auto& child : children()) {
    if (!child->visible()) continue;
    const Vec2 m = child->minimum_size();
    // Width and height are taken separately: children of 50x10 and 20x30 need 50x30.
    most = Vec2(std::max(most.x, m.x), std::max(most.y, m.y));
  }
  return most + get_style("panel").minimum_size();
}

void ColorRect::draw(Canvas& canvas) {
  canvas.draw_rect(Rect2({0, 0}, size()), _color);
}

}  // namespace drovik::gui
