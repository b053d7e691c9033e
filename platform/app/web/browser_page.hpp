#pragma once
#include <functional>

#include "platform/app/insets.hpp"
#include "platform/gui/geometry.hpp"

// What the app needs from the web page it runs in (the browser build only).
namespace drovik::app::page {

// Hands the frame loop to the browser: `frame` runs once per animation frame until it returns
// false. Does not return to the caller (the page keeps running on the browser's events).
[[noreturn]] void run_frames(std::function<bool()> frame);

// The page's safe area (CSS env(safe-area-inset-*)) in the canvas's pixels, for a canvas drawn
// `window` pixels large.
SafeArea safe_area(gui::Vec2 window);

// `visible` runs each time the page becomes visible again after being hidden.
void on_visible(std::function<void()> visible);

}  // namespace drovik::app::page
