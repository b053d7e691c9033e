#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/gui/render_device.hpp"

struct SDL_Texture;

namespace drovik::gui {

// An image on the GPU (or the software renderer), sampled nearest. Made through the functions
// below; shared by everything that shows it.
class Texture : public DeviceResource {
 public:
  // Takes ownership of `texture`.
  Texture(SDL_Texture* texture, int width, int height);
  ~Texture() override;

  int width() const { return _width; }
  // Names this texture for good: no other texture, made before or after, has it.
  std::uint64_t serial() const { return _serial; }
  int height() const { return _height; }
  // Nothing once the render device is gone.
  SDL_Texture* sdl() const { return _texture; }
  void release_device() override;

 private:
  SDL_Texture* _texture;
  std::uint64_t _serial;
  int _width;
  int _height;
};

using TexturePtr = std::shared_ptr<Texture>;

// A PNG file loaded once and cached by its path for the life of the render device; nothing when
// the file is missing or unreadable (or no render device is set).
TexturePtr load_texture(const std::string& path);
// A PNG from the packaged resources ("assets/ui/coin.png"), cached like load_texture.
TexturePtr load_resource_texture(const std::string& relative_path);
// A fresh, uncached texture from RGBA8 pixels (row-major, width * height * 4 bytes).
TexturePtr texture_from_rgba(int width, int height, const std::vector<std::uint8_t>& rgba);
// Drops the path cache (textures still held elsewhere stay valid).
void clear_texture_cache();

}  // namespace drovik::gui
