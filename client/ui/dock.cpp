/*
 * Builds the bar from overlapping rectangles, fill first, placed from the control's current size.
 */
#include "client/ui/dock.hpp"

#include "platform/gui/canvas.hpp"

namespace drovik {

Dock::Dock() {
  set_mouse_filter(gui::MouseFilter::IGNORE);
}

void Dock::draw(gui::Canvas& canvas) {
  const float w = size().x;
  const float h = size().y;
  const gui::Color shade = UiTheme::darken(color, 0.25f);
  canvas.draw_rect({0.0f, 0.0f, w, h}, color);
  canvas.draw_rect({0.0f, 0.0f, w, 2.0f}, UiTheme::INK);
  canvas.draw_rect({0.0f, 2.0f, w, 2.0f}, UiTheme::lighten(color, 0.18f));
  canvas.draw_rect({0.0f, h - 8.0f, w, 8.0f}, shade);
  // Even cells keep their x and odd ones shift by 2, so the dots start at 0, 6, 8, 14.
  for (int x = 0; x < w; x += 4) {
    const float at = static_cast<float>((x / 4) % 2 == 0 ? x : x + 2);
    canvas.draw_rect({at, h - 10.0f, 2.0f, 2.0f}, shade);
  }
}

}  // namespace drovik
