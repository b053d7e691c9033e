#pragma once
#include "platform/gui/geometry.hpp"

namespace drovik::app {

inline constexpr float CANVAS_WIDTH = 360.0f;
inline constexpr float CANVAS_MIN_HEIGHT = 640.0f;
// A letterboxed canvas may grow this tall so that a window a little taller than a whole multiple
// of 640 still gets a whole-number scale (crisp pixels) instead of a fractional one.
inline constexpr float CANVAS_MAX_LETTERBOX_HEIGHT = 720.0f;

// How the 360-unit canvas sits in a window: its size in units, the window pixels per unit and
// the window pixel of its top-left corner. Everything outside the canvas shows the clear colour.
struct CanvasMapping {
  gui::Vec2 canvas{CANVAS_WIDTH, CANVAS_MIN_HEIGHT};
  float scale = 1.0f;
  gui::Vec2 offset;
  // True when the window is wider than the portrait canvas and bars fill its sides.
  bool letterboxed = false;

  gui::Vec2 to_window(gui::Vec2 units) const { return offset + units * scale; }
  gui::Vec2 to_canvas(gui::Vec2 pixels) const { return (pixels - offset) / scale; }
  // The canvas' rectangle in window pixels.
  gui::Rect2 window_rect() const { return {offset, canvas * scale}; }
  bool operator==(const CanvasMapping&) const = default;
};

// The one rule that maps the canvas onto a window of `window` pixels, on every platform:
// - as narrow as 9:16 or narrower: the 360 units span the window's width and the canvas is as
//   tall as the window shows at that scale (never less than 640);
// - wider than 9:16: the whole canvas stays visible, centred across with bars at the sides. The
//   scale is the largest whole number that fits the height, with the canvas taller than 640 to
//   fill it, as long as that keeps it within CANVAS_MAX_LETTERBOX_HEIGHT; otherwise 640 units
//   span the window's height exactly.
// A window without area gets the 360 x 640 canvas at scale 1.
CanvasMapping map_canvas(gui::Vec2 window);

}  // namespace drovik::app
