#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/app/canvas_mapping.hpp"
#include "platform/app/insets.hpp"
#include "platform/core/signal.hpp"
#include "platform/gui/color.hpp"
#include "platform/gui/frame_record.hpp"
#include "platform/gui/geometry.hpp"
#include "platform/gui/root.hpp"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_KeyboardEvent;

namespace drovik::app {

struct AppOptions {
  std::string title = "Drovik";
  // Window size in pixels; none = from "--window=WxH", then $DROVIK_WINDOW, then the largest whole
  // multiple of 360 x 640 that fits the screen.
  std::optional<gui::Vec2> window_size;
  bool resizable = true;
  // A PNG shown as the window's icon; none when empty. An unreadable file leaves SDL's own icon
  // (the program checks its resources before it opens the window).
  std::string icon_path;
  // The least window size a player can drag the window to.
  gui::Vec2 minimum_size{CANVAS_WIDTH, CANVAS_MIN_HEIGHT};
  // Use the software renderer even with a display (bit-identical frames).
  bool software = false;
  bool vsync = true;
};

// The window, its renderer, the control tree shown in it and the frame loop.
//
// Each frame: window events and pointer routing (before-controls hooks, then controls) → network
// poll → due timers → next-frame waiters → per-frame steps → tweens → freeing → draw → present.
// With no display ($DISPLAY and $WAYLAND_DISPLAY unset) it runs on SDL's offscreen driver with the
// software renderer.
class App {
 public:
  // Nothing (with a message in `error`) when SDL, the window or the renderer cannot start.
  static std::unique_ptr<App> create(const AppOptions& options = {}, std::string* error = nullptr);
  ~App();
  App(const App&) = delete;
  App& operator=(const App&) = delete;

  // The running app (nothing before create or after destruction).
  static App* current();

  gui::Root& root() { return *_root; }
  SDL_Window* window() const { return _window; }
  SDL_Renderer* renderer() const { return _renderer; }

  // Runs frames until quit() (or the window is closed). In the browser the page's animation
  // frames drive them and this never returns.
  void run();
  // One frame with a fixed duration, no waiting: for tests and scripted runs. Without `render` the
  // frame moves everything on but renders nothing (capture() still renders what is there).
  // A rendered frame draws only what changed since the frame drawn last, and nothing at all (not
  // even a present) when nothing did; the window shows the same as if it drew everything.
  void step_frame(double dt, bool render = true);
  // Ends run() after this frame; `status` becomes the program's exit status.
  void quit(int status = 0) {
    _quit = true;
    _exit_status = status;
  }
  bool quitting() const { return _quit; }
  int exit_status() const { return _exit_status; }

  // While paused, game time stands still for the scheduler (real-time timers still count).
  void set_paused(bool paused) { _paused = paused; }
  bool paused() const { return _paused; }
  // Scales game time handed to the scheduler (1 = normal).
  void set_time_scale(double scale) { _time_scale = scale; }

  void set_clear_color(gui::Color c) { _clear = c; }
  gui::Color clear_color() const { return _clear; }

  // The window's size in pixels (drawable size).
  gui::Vec2 window_size() const;
  // Asks the window for a new size (also in the offscreen driver).
  void set_window_size(int width, int height);
  // The display's safe area in window pixels (the whole window on desktops).
  SafeArea safe_area() const;
  // How the canvas sits in the window now (see map_canvas).
  CanvasMapping mapping() const { return map_canvas(window_size()); }
  gui::Vec2 canvas_size() const { return mapping().canvas; }
  float pixels_per_unit() const { return mapping().scale; }
  Insets insets() const;

  // Saves the last rendered frame as PNG. False (with `error`) when it could not.
  bool capture(const std::string& path, std::string* error = nullptr);

  // Synthetic pointer events in WINDOW PIXELS, queued as if from the window (they are routed at
  // the start of the next frame).
  void push_press(gui::Vec2 window_px, int button = gui::BUTTON_LEFT);
  void push_release(gui::Vec2 window_px, int button = gui::BUTTON_LEFT);
  void push_motion(gui::Vec2 window_px);
  // Canvas-unit helper: the window pixel that shows a canvas point.
  gui::Vec2 canvas_to_window(gui::Vec2 canvas) const { return mapping().to_window(canvas); }

  // Emitted when the app comes back to the foreground.
  core::Signal<> resumed;
  // Emitted after the window changed size.
  core::Signal<gui::Vec2> resized;

 private:
  struct Key {
    explicit Key() = default;
  };

 public:
  explicit App(Key) {}

 private:
  void handle_events();
  void handle_key(const SDL_KeyboardEvent& key);
  // Draws the whole frame (for a capture), without presenting it.
  void draw();
  // Draws what changed since the frame drawn last and presents it; false when nothing changed.
  bool draw_changes();
  // Walks the tree into `_frame`, drawing nothing yet.
  void record_frame();
  // One frame as long as the time since the last one (a stall counts as at most 0.1 s).
  void step_frame_from_clock();

  SDL_Window* _window = nullptr;
  SDL_Renderer* _renderer = nullptr;
  std::unique_ptr<gui::Root> _root;
  bool _quit = false;
  int _exit_status = 0;
  bool _paused = false;
  double _time_scale = 1.0;
  gui::Color _clear{0, 0, 0, 1};
  bool _vsync = false;
  // The software renderer draws into the window's own pixels, which stay from frame to frame:
  // a frame may then draw only the boxes that changed.
  bool _keeps_pixels = false;
  gui::FrameRecord _frame;  // the frame being drawn
  gui::FrameRecord _drawn;  // the frame the window shows
  bool _drawn_valid = false;
  bool _presented = false;    // whether the last frame presented
  bool _present_due = false;  // a capture drew a frame that was not presented
  gui::Vec2 _pointer_px;      // last pointer position seen in window events
  gui::Vec2 _queued_pointer;  // last position of a pushed event, for relative motion
  double _last_time = 0.0;
  double _game_now = 0.0;
  double _real_now = 0.0;
};

// Ctrl+V pastes at most this much.
inline constexpr std::size_t MAX_PASTE_BYTES = 256;
// The clipboard's text as one line for a text field: line breaks and tabs become spaces, other
// control characters go, the ends are trimmed and it is cut to MAX_PASTE_BYTES on a character
// boundary.
std::string pasted_line(const std::string& clipboard);
// Puts the text on the system's clipboard; false when the system refused it.
bool copy_to_clipboard(const std::string& text);

// "WxH" → size; nothing when unreadable or not positive.
std::optional<gui::Vec2> parse_window_size(const std::string& text);

}  // namespace drovik::app
