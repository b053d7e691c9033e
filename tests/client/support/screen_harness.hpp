#pragma once
// A small frame for screen tests: an offscreen app stepped with fixed-length frames, the six
// services on a temporary data folder with a silent sound service, the router, and helpers to
// tap at canvas points and to capture what was drawn.
//
//   ScreenHarness h;                      // 360 x 640 window, no arguments
//   h.main().go_to("home");               // or h.show(std::make_unique<MyScreen>())
//   h.run_for(0.3);                       // frames of 1/60 s; the test clock moves with them
//   h.tap({180, 300});                    // press, a frame, release, a frame
//   h.capture(h.out_path("home.png"));    // PNG of the last frame
//   h.sounds().effect_stems()             // effects "played" so far (nothing reaches a device)
//
// The test clock (core::now_seconds) advances with every frame, so real-time timers, the input
// guard and touch scrolling see the same time as the frames. Only one harness may live at a time.
// Screens registered by name in a source file of the client library are only linked into a test
// that uses something of that file; a test that opens a screen by name should construct it (or
// name its class) somewhere, or call show() with it.

#include <memory>
#include <string>
#include <vector>

#include <boost/json.hpp>

#include "client/main.hpp"
#include "platform/app/app.hpp"
#include "platform/core/args.hpp"
#include "platform/core/clock.hpp"
#include "platform/gui/geometry.hpp"
#include "tests/client/support/recording_sound.hpp"

namespace drovik {

class Screen;

namespace test {

struct HarnessOptions {
  // The window in pixels; the canvas is 360 wide and scales with it.
  gui::Vec2 window{360.0f, 640.0f};
  // Command-line user arguments seen by the app ("--fake-notch=44", "--scrolltest", ...).
  std::vector<std::string> args;
  // Run Main's start-up (clear colour, scripted modes, first screen) right away.
  bool start_main = false;
  // Render every stepped frame; off, only captures render (long runs under the sanitizers spend
  // most of their time in the software renderer).
  bool draw_frames = true;
};

class ScreenHarness {
 public:
  static constexpr double FRAME = 1.0 / 60.0;

  explicit ScreenHarness(HarnessOptions options = {});
  ~ScreenHarness();
  ScreenHarness(const ScreenHarness&) = delete;
  ScreenHarness& operator=(const ScreenHarness&) = delete;

  app::App& app() { return *_app; }
  gui::Root& root() { return _app->root(); }
  Main& main() { return *_main; }
  core::ScopedTestClock& clock() { return _clock; }
  // Every sound the app started, recorded instead of played.
  SoundLog& sounds() { return *_sounds; }
  // The per-user data folder of this run (removed afterwards).
  const std::string& data_dir() const { return _data_dir; }
  // A path in the capture folder: $DROVIK_CAPTURE_DIR, else "captures" in the working folder
  // (the test's build folder under ctest).
  static std::string out_path(const std::string& file_name);

  // Shows a screen as the router would, and returns it.
  template <class S>
  S* show(std::unique_ptr<S> screen, boost::json::object args = {}) {
    S* raw = screen.get();
    _main->present(std::move(screen), std::move(args));
    return raw;
  }

  // Frames of `dt` seconds; the test clock moves on by dt before each.
  void step(int frames = 1, double dt = FRAME);
  // Frames of `dt` until `seconds` have passed (at least one frame).
  void run_for(double seconds, double dt = FRAME);

  // Pointer input at canvas points, routed at the start of the next frame (no frame is stepped).
  void press(gui::Vec2 canvas);
  void release(gui::Vec2 canvas);
  void move(gui::Vec2 canvas);
  // Press, one frame, release, one frame.
  void tap(gui::Vec2 canvas);

  // Renders a frame and saves it as PNG; false when it could not be saved.
  bool capture(const std::string& path);

 private:
  bool _draw_frames = true;
  core::ScopedTestArgs _args;
  core::ScopedTestClock _clock;
  std::string _data_dir;
  std::shared_ptr<SoundLog> _sounds = std::make_shared<SoundLog>();
  std::unique_ptr<app::App> _app;
  Main* _main = nullptr;
};

}  // namespace test
}  // namespace drovik
