#include "platform/gui/style_box.hpp"

#include <algorithm>

#include "platform/gui/canvas.hpp"

namespace drovik::gui {

Vec2 StyleBox::minimum_size() const {
  return {inset_left() + inset_right(), inset_top() + inset_bottom()};
}

Rect2 StyleBox::content_rect(const Rect2& outer) const {
  return {outer.position.x + inset_left(), outer.position.y + inset_top(),
          outer.size.x - inset_left() - inset_right(), outer.size.y - inset_top() - inset_bottom()};
}

void StyleBox::draw(Canvas& canvas, const Rect2& outer) const {
  const float x = outer.position.x, y = outer.position.y;
  const float w = outer.size.x, h = outer.size.y;
  if (w <= 0 || h <= 0) return;
  const float bl = border_left, bt = border_top, br = border_right, bb = border_bottom;
  if (draw_center && bg.a > 0) {
    // With an opaque border the fill is only needed inside it; a translucent border must not
    // show the fill through, so the fill keeps to the inner rectangle either way.
    canvas.draw_rect({x + bl, y + bt, w - bl - br, h - bt - bb}, bg);
  }
  if (border.a <= 0) return;
  // Top and bottom span the full width; the sides fill between them, so corners are not drawn
  // twice (which would show under translucency).
  if (bt > 0) canvas.draw_rect({x, y, w, std::min(bt, h)}, border);
  if (bb > 0 && h - bb >= 0) canvas.draw_rect({x, y + h - bb, w, bb}, border);
  const float mid_h = h - bt - bb;
  if (mid_h > 0) {
    if (bl > 0) canvas.draw_rect({x, y + bt, bl, mid_h}, border);
    if (br > 0) canvas.draw_rect({x + w - br, y + bt, br, mid_h}, border);
  }
}

}  // namespace drovik::gui
