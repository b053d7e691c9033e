#pragma once
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/gui/canvas.hpp"
#include "platform/gui/geometry.hpp"
#include "platform/gui/texture.hpp"

namespace drovik::gui {

// An opaque part of a control's drawing that rarely changes, drawn once into a texture at the
// window's pixels and shown from it, copied without blending, until it changes. What it shows is
// the same, pixel for pixel, as drawing it straight: the same renderer draws it at the same
// pixels, and it covers every pixel of its bounds with opaque colour. (A picture with clear parts
// blended back over the frame matched on the desktop but not in the browser build: only opaque
// pictures are cached.)
class LayerCache {
 public:
  // Shows the picture `paint` draws (in the canvas's current units) inside `bounds`, which it
  // must cover with opaque colour. It is drawn again when `version`, the bounds or the canvas's
  // transform changed. Draws straight, caching nothing, where a picture could differ: a rotated
  // transform, an opacity below 1, or no texture to draw into.
  void draw(Canvas& canvas, const Rect2& bounds, std::uint64_t version,
            const std::function<void(Canvas&)>& paint);
  // The picture is drawn again at its next draw.
  void invalidate() { _valid = false; }
  // Whether the last draw came from the texture (tests and benchmarks).
  bool cached() const { return _cached; }

 private:
  struct Pixels {
    int x = 0, y = 0, w = 0, h = 0;
  };
  // Draws the picture into the texture (made or remade at the size of `pixels`); false when it
  // cannot.
  bool repaint(Canvas& canvas, const Pixels& pixels, const std::function<void(Canvas&)>& paint);
  // Whether the picture drawn with `drawn` can be shown for `now`: the same scale, moved by whole
  // pixels only.
  static bool same_pixels(const Transform2D& drawn, const Transform2D& now);

  TexturePtr _texture;
  bool _valid = false;
  bool _cached = false;
  std::uint64_t _version = 0;
  std::uint64_t _painted = 0;  // repaints so far: what the texture holds
  Rect2 _bounds;
  Transform2D _transform;
};

}  // namespace drovik::gui
