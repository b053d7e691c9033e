/*
 * Turns image files or raw pixels into SDL textures, both by way of from_surface(), and shares
 * those loaded by path through a map. A render device must be set first, or the result is null.
 * Failures are not cached, so a later call with the same path tries again. The map keeps its own
 * reference, so a loaded texture lives at least until the cache is cleared.
 */
#include "platform/gui/texture.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <map>

#include "platform/core/paths.hpp"
#include "platform/gui/render_device.hpp"

namespace drovik::gui {

namespace {
std::map<std::string, TexturePtr>& cache() {
  static std::map<std::string, TexturePtr> map;
  return map;
}

std::uint64_t next_serial() {
  static std::uint64_t made = 0;  // textures are made on the render thread only
  return ++made;
}

TexturePtr from_surface(SDL_Surface* surface) {
  SDL_Renderer* renderer = render_device();
  if (renderer == nullptr || surface == nullptr) return nullptr;
  SDL_Texture* t = SDL_CreateTextureFromSurface(renderer, surface);
  if (t == nullptr) return nullptr;
  SDL_SetTextureScaleMode(t, SDL_ScaleModeNearest);
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  return std::make_shared<Texture>(t, surface->w, surface->h);
}
}  // namespace

Texture::Texture(SDL_Texture* texture, int width, int height)
    : _texture(texture), _serial(next_serial()), _width(width), _height(height) {}

Texture::~Texture() {
  release_device();
}

void Texture::release_device() {
  if (_texture != nullptr) SDL_DestroyTexture(_texture);
  // Cleared so that the destructor can follow an earlier release without destroying the texture
  // twice.
  _texture = nullptr;
}

TexturePtr load_texture(const std::string& path) {
  auto it = cache().find(path);
  if (it != cache().end()) return it->second;
  SDL_Surface* surface = IMG_Load(path.c_str());
  if (surface == nullptr) return nullptr;
  TexturePtr texture = from_surface(surface);
  SDL_FreeSurface(surface);
  if (texture) cache()[path] = texture;
  return texture;
}

TexturePtr load_resource_texture(const std::string& relative_path) {
  return load_texture(core::resource_path(relative_path));
}

TexturePtr texture_from_rgba(int width, int height, const std::vector<std::uint8_t>& rgba) {
  // The cast comes first so that the product is not computed in int. A 2 by 3 image needs 24
  // bytes; extra bytes are ignored.
  if (width <= 0 || height <= 0 || rgba.size() < static_cast<std::size_t>(width) * height * 4) {
    return nullptr;
  }
  // The surface borrows the caller's pixels, with rows of width * 4 bytes. Creating the texture
  // copies them, so the buffer is not needed after this call.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
      const_cast<std::uint8_t*>(rgba.data()), width, height, 32, width * 4, SDL_PIXELFORMAT_RGBA32);
  TexturePtr texture = from_surface(surface);
  SDL_FreeSurface(surface);
  return texture;
}

void clear_texture_cache() {
  cache().clear();
}

}  // namespace drovik::gui
