/*
 * Draws in local coordinates over the control's full size, so a region is stretched to the same
 * rectangle as a whole texture would be.
 */
#include "platform/gui/texture_rect.hpp"

#include "platform/gui/canvas.hpp"

namespace drovik::gui {

TextureRect::TextureRect(TexturePtr texture) : _texture(std::move(texture)) {
  set_mouse_filter(MouseFilter::PASS);
}

void TextureRect::draw(Canvas& canvas) {
  if (!_texture) return;
  const Rect2 rect({0, 0}, size());
  if (_region) {
    canvas.draw_texture_rect_region(*_texture, rect, *_region, _modulate);
  } else {
    canvas.draw_texture_rect(*_texture, rect, _modulate);
  }
}

}  // namespace drovik::gui
