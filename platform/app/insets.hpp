#pragma once
#include <string>
#include <vector>

#include "platform/gui/geometry.hpp"

namespace drovik::app {

inline constexpr float CANVAS_WIDTH = 360.0f;
inline constexpr float CANVAS_MIN_HEIGHT = 640.0f;

// Heights hidden at the top (notch, status bar) and bottom (gesture bar), in canvas units.
struct Insets {
  double top = 0.0;
  double bottom = 0.0;
  bool operator==(const Insets&) const = default;
};

// The display's safe area in window pixels: its top and bottom edges.
struct SafeArea {
  double top = 0.0;
  double bottom = 0.0;
};

// The canvas for a window of `window` pixels: 360 wide, as high as the window shows at that
// width's scale, never less than 640.
gui::Vec2 canvas_size_for(gui::Vec2 window);
// Window pixels per canvas unit: window width / 360 (1 for an empty window).
float pixels_per_unit_for(gui::Vec2 window);

// The safe-area insets: a "--fake-notch=N" argument (the first one counts) gives (N, 34) on any
// platform; otherwise (0, 0) off mobile devices or for a window without height; otherwise the
// safe area's distance from the window's top and bottom edges in canvas units, never negative,
// rounded to whole units (halves away from zero).
Insets compute_insets(const std::vector<std::string>& args, gui::Vec2 window, SafeArea safe,
                      bool is_mobile);

// The number a "--fake-notch=" value starts with ("44" → 44, "12.5=x" → 12.5, "abc" → 0).
double leading_number(const std::string& text);

}  // namespace drovik::app
