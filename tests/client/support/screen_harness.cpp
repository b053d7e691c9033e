/*
 * Runs the client's app, services and Main for a test without real time passing. The constructor
 * builds them in order of dependence and the destructor takes them down in reverse. Pointer calls
 * only queue input, and step() moves the clock and lets the app handle it.
 */
#include "tests/client/support/screen_harness.hpp"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "platform/anim/scheduler.hpp"
#include "platform/core/args.hpp"

namespace drovik::test {
namespace {

std::string make_temp_folder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "drovik-screen-XXXXXX").string();
  if (!::mkdtemp(pattern.data())) {
    std::perror("drovik harness: mkdtemp");
    std::abort();
  }
  return pattern;
}

app::AppOptions window_options(gui::Vec2 window) {
  app::AppOptions options;
  options.window_size = window;
  options.software = true;  // identical frames on every run
  options.vsync = false;
  options.resizable = false;
  return options;
}

}  // namespace

ScreenHarness::ScreenHarness(HarnessOptions options)
    : _draw_frames(options.draw_frames),
      _args(options.args),
      _clock(1000.0),
      _data_dir(make_temp_folder()) {
  ::setenv("DROVIK_DATA_DIR", _data_dir.c_str(), 1);
  // Drops animations that an earlier harness in this process may have left behind.
  anim::reset_scheduler();
  std::string error;
  _app = app::App::create(window_options(options.window), &error);
  if (!_app) {
    std::fprintf(stderr, "drovik harness: no app: %s\n", error.c_str());
    std::abort();
  }
  // Services start once the data folder is set and before Main, which may use them.
  start_services({.sound = recording_sfx_backend(_sounds)});
  _main = root().add_child(std::make_unique<Main>());
  _main->set_size(_app->canvas_size());
  if (options.start_main) _main->start();
}

ScreenHarness::~ScreenHarness() {
  // queue_free only marks Main, and no further frame will run, so the queue is emptied by hand
  // while the services and the app that owns the root still exist.
  _main->queue_free();
  root().free_queued();
  anim::reset_scheduler();
  stop_services();
  _app.reset();
  anim::reset_scheduler();
  ::unsetenv("DROVIK_DATA_DIR");
  std::error_code ignored;
  std::filesystem::remove_all(_data_dir, ignored);
}

std::string ScreenHarness::out_path(const std::string& file_name) {
  const char* folder = std::getenv("DROVIK_CAPTURE_DIR");
  const std::filesystem::path base = folder && *folder
                                         ? std::filesystem::path(folder)
                                         : std::filesystem::current_path() / "captures";
  std::error_code ignored;
  std::filesystem::create_directories(base, ignored);
  return (base / file_name).string();
}

void ScreenHarness::step(int frames, double dt) {
  for (int i = 0; i < frames; ++i) {
    // The clock moves first, so code run in the frame reads the time at the frame's end.
    _clock.advance(dt);
    _app->step_frame(dt, _draw_frames);
  }
}

void ScreenHarness::run_for(double seconds, double dt) {
  // Rounds to the nearest frame: 0.3 s at 1/60 gives 18, while 0.001 s gives 0 and is raised to 1.
  int frames = static_cast<int>(seconds / dt + 0.5);
  step(frames < 1 ? 1 : frames, dt);
}

void ScreenHarness::press(gui::Vec2 canvas) {
  _app->push_press(_app->canvas_to_window(canvas));
}

void ScreenHarness::release(gui::Vec2 canvas) {
  _app->push_release(_app->canvas_to_window(canvas));
}

void ScreenHarness::move(gui::Vec2 canvas) {
  _app->push_motion(_app->canvas_to_window(canvas));
}

void ScreenHarness::tap(gui::Vec2 canvas) {
  press(canvas);
  // This frame handles the press before the release is queued, so the two fall in separate frames.
  step();
  release(canvas);
  step();
}

bool ScreenHarness::capture(const std::string& path) {
  // Capturing also advances the clock and animations by one frame.
  step();
  std::string error;
  const bool saved = _app->capture(path, &error);
  if (!saved) std::fprintf(stderr, "drovik harness: capture failed: %s\n", error.c_str());
  return saved;
}

}  // namespace drovik::test
