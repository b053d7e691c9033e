/*
 * Computes where rectangles overlap, and builds the rotation and inverse of affine maps.
 */
#include "platform/gui/geometry.hpp"

#include <algorithm>

namespace drovik::gui {

Rect2 Rect2::intersection(const Rect2& o) const {
  const float x0 = std::max(position.x, o.position.x);
  const float y0 = std::max(position.y, o.position.y);
  const float x1 = std::min(end().x, o.end().x);
  const float y1 = std::min(end().y, o.end().y);
  // Rectangles that merely touch, such as spans 0..4 and 4..8, count as empty too.
  if (x1 <= x0 || y1 <= y0) return {x0, y0, 0, 0};
  return {x0, y0, x1 - x0, y1 - y0};
}

Transform2D Transform2D::rotation(float radians) {
  const float cs = std::cos(radians);
  const float sn = std::sin(radians);
  return {cs, sn, -sn, cs, 0, 0};
}

Transform2D Transform2D::inverse() const {
  const float det = a * d - b * c;
  // A map that flattens the plane, such as a scale of 0, has no inverse; the zero map avoids
  // dividing by zero.
  if (det == 0.0f) return {0, 0, 0, 0, 0, 0};
  const float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
  return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
}

}  // namespace drovik::gui
