/*
 * Keeps a painted picture in a texture and copies it to the canvas while nothing that shapes its
 * pixels has changed. Drawing either reuses the texture, repaints it first, or paints straight
 * onto the canvas when caching does not apply or fails. The caller must change the version
 * whenever paint would draw something else, since the cache cannot see that itself.
 */
#include "platform/gui/layer_cache.hpp"

#include <SDL.h>

#include <cmath>

namespace drovik::gui {

// A shift by whole pixels keeps the rounding: tx going from 10.25 to 13.25 can reuse the picture,
// 10.25 to 10.5 cannot.
bool LayerCache::same_pixels(const Transform2D& drawn, const Transform2D& now) {
  const auto whole = [](float v) { return v == std::floor(v); };
  return drawn.a == now.a && drawn.b == now.b && drawn.c == now.c && drawn.d == now.d &&
         whole(now.tx - drawn.tx) && whole(now.ty - drawn.ty);
}

void LayerCache::draw(Canvas& canvas, const Rect2& bounds, std::uint64_t version,
                      const std::function<void(Canvas&)>& paint) {
  const Transform2D& t = canvas.transform();
  _cached = false;
  if (!t.axis_aligned() || canvas.opacity() < 1.0f || bounds.size.x <= 0 || bounds.size.y <= 0) {
    paint(canvas);
    return;
  }
  // The window pixels the picture covers, rounded as the canvas rounds every corner it draws.
  const Vec2 lo = t.apply(bounds.position), hi = t.apply(bounds.end());
  Pixels pixels;
  pixels.x = static_cast<int>(std::round(lo.x));
  pixels.y = static_cast<int>(std::round(lo.y));
  pixels.w = static_cast<int>(std::round(hi.x)) - pixels.x;
  pixels.h = static_cast<int>(std::round(hi.y)) - pixels.y;
  if (pixels.w <= 0 || pixels.h <= 0) return;
  const bool fresh = _valid && _texture && _texture->sdl() != nullptr && version == _version &&
                     bounds == _bounds && _texture->width() == pixels.w &&
                     _texture->height() == pixels.h && same_pixels(_transform, t);
  if (!fresh && !repaint(canvas, pixels, paint)) {
    _valid = false;
    paint(canvas);
    return;
  }
  if (!fresh) {
    _valid = true;
    _version = version;
    _bounds = bounds;
    // This stays the transform of the last repaint, so later shifts are measured from where the
    // pixels were made.
    _transform = t;
  }
  canvas.copy_opaque(*_texture, pixels.x, pixels.y, _painted);
  _cached = true;
}

bool LayerCache::repaint(Canvas& canvas, const Pixels& pixels,
                         const std::function<void(Canvas&)>& paint) {
  SDL_Renderer* renderer = canvas.renderer();
  if (!SDL_RenderTargetSupported(renderer)) return false;
  if (!_texture || _texture->sdl() == nullptr || _texture->width() != pixels.w ||
      _texture->height() != pixels.h) {
    _texture.reset();
    SDL_Texture* made = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                          SDL_TEXTUREACCESS_TARGET, pixels.w, pixels.h);
    if (made == nullptr) return false;
    SDL_SetTextureScaleMode(made, SDL_ScaleModeNearest);
    _texture = std::make_shared<Texture>(made, pixels.w, pixels.h);
  }
  SDL_Texture* previous = SDL_GetRenderTarget(renderer);
  if (SDL_SetRenderTarget(renderer, _texture->sdl()) != 0) return false;
  Uint8 r = 0, g = 0, b = 0, a = 0;
  SDL_GetRenderDrawColor(renderer, &r, &g, &b, &a);
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0);
  SDL_RenderClear(renderer);
  SDL_SetRenderDrawColor(renderer, r, g, b, a);
  // The same drawing, moved so that the picture's corner is the texture's.
  Canvas into(renderer);
  Transform2D moved = canvas.transform();
  // With tx 100.25 and pixels.x 100 the moved tx is 0.25: the fraction stays, so corners round as
  // on the canvas.
  moved.tx -= static_cast<float>(pixels.x);
  moved.ty -= static_cast<float>(pixels.y);
  into.set_transform(moved);
  // The picture is painted whole, even where the canvas's clip hides it now, because a later reuse
  // may show those parts.
  into.set_clip(std::nullopt);
  paint(into);
  // The target goes back first, so that the clip is set on it and not on the texture.
  SDL_SetRenderTarget(renderer, previous);
  canvas.reapply_clip();
  ++_painted;
  return true;
}

}  // namespace drovik::gui
