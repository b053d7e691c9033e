#pragma once
#include <optional>

#include "platform/gui/control.hpp"
#include "platform/gui/texture.hpp"

namespace drovik::gui {

// Shows a texture (or a sub-rectangle of it) stretched over its whole rectangle, tinted by a
// modulate colour. Nothing is drawn without a texture.
class TextureRect : public Control {
 public:
  explicit TextureRect(TexturePtr texture = nullptr);
  const char* kind() const override { return "TextureRect"; }

  void set_texture(TexturePtr texture) { _texture = std::move(texture); }
  const TexturePtr& texture() const { return _texture; }
  // In texture pixels; none = the whole texture.
  void set_region(std::optional<Rect2> region) { _region = region; }
  const std::optional<Rect2>& region() const { return _region; }
  void set_modulate(Color c) { _modulate = c; }
  Color modulate() const { return _modulate; }
  void draw(Canvas& canvas) override;

 private:
  TexturePtr _texture;
  std::optional<Rect2> _region;
  Color _modulate = WHITE;
};

}  // namespace drovik::gui
