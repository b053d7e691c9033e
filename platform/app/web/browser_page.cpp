#include "platform/app/web/browser_page.hpp"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <utility>

namespace drovik::app::page {

namespace {

std::function<bool()>& frame_function() {
  static std::function<bool()> frame;
  return frame;
}

std::function<void()>& visible_function() {
  static std::function<void()> visible;
  return visible;
}

// The page hears of the first drawn frame (to drop its loading line) and, once a second, of the
// CPU time the recent frames took and how many were drawn (for the benchmark and the check).
constexpr int FRAMES_PER_REPORT = 60;

void run_one_frame() {
  static int frames = 0;
  static double spent_ms = 0.0;
  const double start = emscripten_get_now();
  const bool go_on = frame_function()();
  spent_ms += emscripten_get_now() - start;
  if (++frames == 1) {
    EM_ASM({
      if (Module.onFirstFrame) Module.onFirstFrame();
    });
  }
  if (frames % FRAMES_PER_REPORT == 0) {
    EM_ASM(
        {
          Module.frameMilliseconds = $0;
          Module.framesDrawn = $1;
        },
        spent_ms / FRAMES_PER_REPORT, frames);
    spent_ms = 0.0;
  }
  if (!go_on) emscripten_cancel_main_loop();
}

EM_BOOL visibility_changed(int, const EmscriptenVisibilityChangeEvent* event, void*) {
  if (!event->hidden && visible_function()) visible_function()();
  return EM_FALSE;
}

}  // namespace

void run_frames(std::function<bool()> frame) {
  frame_function() = std::move(frame);
  // 0 frames a second: on the browser's animation frames. Simulating an endless loop keeps the
  // caller's stack (the app and its services) alive for as long as the page runs.
  emscripten_set_main_loop(&run_one_frame, 0, EM_TRUE);
  __builtin_unreachable();
}

SafeArea safe_area(gui::Vec2 window) {
  // A probe element padded by the insets; the page's style sheet gives it the env() values.
  double top = EM_ASM_DOUBLE({
    var probe = document.getElementById('safe-area');
    return probe ? parseFloat(getComputedStyle(probe).paddingTop) || 0 : 0;
  });
  double bottom = EM_ASM_DOUBLE({
    var probe = document.getElementById('safe-area');
    return probe ? parseFloat(getComputedStyle(probe).paddingBottom) || 0 : 0;
  });
  double css_width = 0.0, css_height = 0.0;
  emscripten_get_element_css_size("#canvas", &css_width, &css_height);
  // The canvas's pixels per CSS pixel (1 unless the page scales it).
  const double k = css_height > 0.0 ? window.y / css_height : 1.0;
  return {top * k, window.y - bottom * k};
}

void on_visible(std::function<void()> visible) {
  visible_function() = std::move(visible);
  emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, &visibility_changed);
}

}  // namespace drovik::app::page
