#pragma once
#include "platform/gui/color.hpp"
#include "platform/gui/geometry.hpp"

namespace drovik::gui {

class Canvas;

// A flat box: a fill, a border of its own width on each side (square corners, no smoothing), and
// content margins between the inner edge of the border and the content. A "drop edge" is simply a
// bottom border wider than the others.
struct StyleBox {
  Color bg{0, 0, 0, 0};
  Color border{0, 0, 0, 1};
  bool draw_center = true;
  int border_left = 0, border_top = 0, border_right = 0, border_bottom = 0;
  float margin_left = 0, margin_top = 0, margin_right = 0, margin_bottom = 0;

  StyleBox& set_border_width_all(int w) {
    border_left = border_top = border_right = border_bottom = w;
    return *this;
  }
  StyleBox& set_margin_all(float m) {
    margin_left = margin_top = margin_right = margin_bottom = m;
    return *this;
  }

  // Border plus margin on each side, summed across and down: the least size of the box.
  Vec2 minimum_size() const;
  // Where the content goes inside a box drawn over `outer`.
  Rect2 content_rect(const Rect2& outer) const;
  // Offsets of the content from the outer edges (border + margin) on each side.
  float inset_left() const { return border_left + margin_left; }
  float inset_top() const { return border_top + margin_top; }
  float inset_right() const { return border_right + margin_right; }
  float inset_bottom() const { return border_bottom + margin_bottom; }

  void draw(Canvas& canvas, const Rect2& outer) const;
};

}  // namespace drovik::gui
