#pragma once

#include "platform/app/insets.hpp"
#include "platform/gui/geometry.hpp"

namespace drovik {

// The canvas width every screen is laid out on: the platform's, in the units controls use.
inline constexpr float CANVAS_W = app::CANVAS_WIDTH;

// The canvas every screen is laid out on and the device's safe area in canvas units. Nothing is
// cached: each call reads the window, the display and the command line again.
class Layout {
 public:
  static constexpr double WIDTH = CANVAS_W;
  static constexpr double MIN_HEIGHT = app::CANVAS_MIN_HEIGHT;

  struct Insets {
    double top = 0.0;
    double bottom = 0.0;
  };

  // Width 360; height the visible height in canvas units, at least 640.
  gui::Vec2 size() const;
  // Hidden heights at the top (notch, status bar) and bottom (gesture bar); --fake-notch=N gives
  // (N, 34) on any platform.
  Insets insets() const;
  // 8 when there is a bottom inset (rounded corners), else 0.
  double corner_margin() const;
  double safe_top() const;
  // The canvas height minus both insets.
  double safe_height() const;
};

// The installed layout service.
Layout& layout();

}  // namespace drovik
