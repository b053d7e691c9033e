/*
 * Measures the canvas and the device's insets by handing the window's pixel size to the platform's
 * mapping functions. The two helpers supply fallback values when no app is running, so the methods
 * work without one.
 */
#include "client/services/layout.hpp"

#include "client/services/service_slot.hpp"
#include "platform/app/app.hpp"
#include "platform/app/insets.hpp"
#include "platform/core/args.hpp"
#include "platform/core/platform_info.hpp"

namespace drovik {
namespace {

// Without a running app (unit tests, start-up) the canvas is the design size.
gui::Vec2 window_pixels() {
  if (app::App* running = app::App::current()) return running->window_size();
  return {static_cast<float>(Layout::WIDTH), static_cast<float>(Layout::MIN_HEIGHT)};
}

app::SafeArea safe_area(gui::Vec2 window) {
  if (app::App* running = app::App::current()) return running->safe_area();
  // Covers the full height of the window, so no part of it counts as hidden.
  return {0.0, window.y};
}

}  // namespace

gui::Vec2 Layout::size() const {
  return app::map_canvas(window_pixels()).canvas;
}

Layout::Insets Layout::insets() const {
  const gui::Vec2 window = window_pixels();
  const app::Insets found =
      app::compute_insets(core::args(), window, safe_area(window), core::is_mobile());
  return {found.top, found.bottom};
}

double Layout::corner_margin() const {
  return insets().bottom > 0.0 ? 8.0 : 0.0;
}

double Layout::safe_top() const {
  return insets().top;
}

double Layout::safe_height() const {
  // Read once, so both values come from the same measurement. A canvas 800 high with insets of 40
  // and 34 leaves 726.
  const Insets both = insets();
  return size().y - both.top - both.bottom;
}

Layout& layout() {
  return ServiceSlot<Layout>::get();
}

}  // namespace drovik
