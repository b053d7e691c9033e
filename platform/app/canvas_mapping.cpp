#include "platform/app/canvas_mapping.hpp"

#include <algorithm>
#include <cmath>

namespace drovik::app {

CanvasMapping map_canvas(gui::Vec2 window) {
  CanvasMapping m;
  if (window.x <= 0 || window.y <= 0) return m;
  // Compared as products so that an exact 9:16 window takes the width rule.
  if (window.x * CANVAS_MIN_HEIGHT <= window.y * CANVAS_WIDTH) {
    m.scale = window.x / CANVAS_WIDTH;
    m.canvas = {CANVAS_WIDTH, std::max(CANVAS_MIN_HEIGHT, window.y / m.scale)};
    return m;
  }
  m.letterboxed = true;
  const float whole = std::floor(window.y / CANVAS_MIN_HEIGHT);
  if (whole >= 1.0f && window.y / whole <= CANVAS_MAX_LETTERBOX_HEIGHT) {
    m.scale = whole;
    m.canvas = {CANVAS_WIDTH, window.y / whole};
  } else {
    m.scale = window.y / CANVAS_MIN_HEIGHT;
    m.canvas = {CANVAS_WIDTH, CANVAS_MIN_HEIGHT};
  }
  // Whole pixels, so that the canvas' pixel grid lines up with the window's.
  m.offset = {std::floor((window.x - CANVAS_WIDTH * m.scale) / 2.0f), 0.0f};
  return m;
}

}  // namespace drovik::app
