#include "client/game/felt.hpp"

#include "client/services/ui_theme.hpp"
#include "platform/gui/canvas.hpp"

namespace drovik {

Felt::Felt() {
  set_mouse_filter(gui::MouseFilter::IGNORE);
}

gui::StyleBox Felt::style() {
  return UiTheme::box(UiTheme::FELT, UiTheme::INK, 3, 3, 0);
}

std::vector<gui::Vec2> Felt::dot_corners(gui::Vec2 size) {
  std::vector<gui::Vec2> out;
  int row = 0;
  for (float y = MARGIN; y + DOT <= size.y - MARGIN; y += GRID, ++row) {
    const float shift = (row % 2 == 1) ? GRID / 2.0f : 0.0f;
    for (float x = MARGIN + shift; x + DOT <= size.x - MARGIN; x += GRID) out.push_back({x, y});
  }
  return out;
}

void Felt::draw(gui::Canvas& canvas) {
  const gui::Vec2 s = size();
  // The cloth stands still under the cards: drawn once per size into a texture, shown from it.
  _cloth.draw(canvas, {{0.0f, 0.0f}, s}, 0, [this, s](gui::Canvas& c) {
    c.draw_style_box(style(), {{0.0f, 0.0f}, s});
    // Hundreds of dots: one batch of triangles, rebuilt only when the size changes.
    if (!(_dots_for == s)) {
      _dots_for = s;
      _dot_triangles.clear();
      for (const gui::Vec2 a : dot_corners(s)) {
        const gui::Vec2 d = a + gui::Vec2(DOT, DOT);
        _dot_triangles.insert(_dot_triangles.end(), {a, {d.x, a.y}, d, a, d, {a.x, d.y}});
      }
    }
    const gui::Color dot = UiTheme::FELT_DARK;
    c.draw_triangles(_dot_triangles, std::span<const gui::Color>(&dot, 1), {}, nullptr);
    c.draw_rect({4.0f, 4.0f, s.x - 8.0f, 1.0f}, UiTheme::lighten(UiTheme::FELT, 0.15f));
  });
}

}  // namespace drovik
