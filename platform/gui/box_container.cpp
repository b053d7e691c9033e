/*
 * Places visible children in a row or a column, with _vertical deciding which side counts as
 * length and which as cross. The minimum size is the sum of the children's lengths and gaps by the
 * largest cross size, and layout() takes that same sum from the current length to find what
 * expanding children may share.
 */
#include "platform/gui/box_container.hpp"

#include <algorithm>
#include <cmath>

namespace drovik::gui {

Vec2 BoxContainer::content_minimum_size() const {
  float along = 0.0f, across = 0.0f;
  int shown = 0;
  for (const auto& child : children()) {
    if (!child->visible()) continue;
    const Vec2 m = child->minimum_size();
    along += _vertical ? m.y : m.x;
    across = std::max(across, _vertical ? m.x : m.y);
    ++shown;
  }
  if (shown > 1) along += static_cast<float>(separation() * (shown - 1));
  return _vertical ? Vec2(across, along) : Vec2(along, across);
}

void BoxContainer::layout() {
  const float length = _vertical ? size().y : size().x;
  const float cross = _vertical ? size().x : size().y;
  const Vec2 least = content_minimum_size();
  const float spare = std::max(0.0f, length - (_vertical ? least.y : least.x));
  int expanding = 0;
  for (const auto& child : children()) {
    if (child->visible() && child->expand()) ++expanding;
  }
  // Floored: 10 spare units over 3 expanding children give 3 each, and the last unit stays empty
  // at the end.
  const float share = expanding > 0 ? std::floor(spare / static_cast<float>(expanding)) : 0.0f;
  const float sep = static_cast<float>(separation());
  float at = 0.0f;
  for (const auto& child : children()) {
    if (!child->visible()) continue;
    const Vec2 m = child->minimum_size();
    const float own = (_vertical ? m.y : m.x) + (child->expand() ? share : 0.0f);
    if (_vertical) {
      child->set_rect({0, at, cross, own});
    } else {
      child->set_rect({at, 0, own, cross});
    }
    at += own + sep;
  }
}

}  // namespace drovik::gui
