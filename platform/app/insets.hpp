#pragma once
#include <string>
#include <vector>

#include "platform/app/canvas_mapping.hpp"
#include "platform/gui/geometry.hpp"

namespace drovik::app {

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

// The safe-area insets: a "--fake-notch=N" argument (the first one counts) gives (N, 34) on any
// platform; otherwise (0, 0) off mobile devices or for a window without height; otherwise the
// safe area's distance from the window's top and bottom edges in canvas units, never negative,
// rounded to whole units (halves away from zero).
Insets compute_insets(const std::vector<std::string>& args, gui::Vec2 window, SafeArea safe,
                      bool is_mobile);

// The number a "--fake-notch=" value starts with ("44" → 44, "12.5=x" → 12.5, "abc" → 0).
double leading_number(const std::string& text);

}  // namespace drovik::app
