#include "platform/app/app.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>

#include "platform/anim/scheduler.hpp"
#include "platform/core/args.hpp"
#include "platform/core/clock.hpp"
#include "platform/core/platform_info.hpp"
#include "platform/gui/canvas.hpp"
#include "platform/gui/render_device.hpp"
#include "platform/net/event_loop.hpp"

#ifdef __EMSCRIPTEN__
#include "platform/app/web/browser_page.hpp"
#endif

namespace drovik::app {

namespace {
App* g_app = nullptr;

constexpr double MAX_FRAME_SECONDS = 0.1;  // a stall (debugger, drag of the window) is not a leap
#ifndef __EMSCRIPTEN__
constexpr double FRAME_SECONDS = 1.0 / 60.0;
#endif

void set_error(std::string* error, const std::string& text) {
  if (error != nullptr) *error = text;
}

bool headless() {
  const auto display = core::env("DISPLAY");
  const auto wayland = core::env("WAYLAND_DISPLAY");
  return (!display || display->empty()) && (!wayland || wayland->empty());
}

gui::Vec2 default_window_size() {
  if (auto arg = core::arg_value("--window=")) {
    if (auto size = parse_window_size(*arg)) return *size;
  }
  if (auto value = core::env("DROVIK_WINDOW")) {
    if (auto size = parse_window_size(*value)) return *size;
  }
  SDL_Rect usable{0, 0, 0, 0};
  int n = 1;
  if (SDL_GetDisplayUsableBounds(0, &usable) == 0) {
    n = std::max(1, std::min(usable.w / 360, usable.h / 640));
  }
  return {360.0f * n, 640.0f * n};
}

gui::Key map_key(SDL_Keycode key) {
  switch (key) {
    case SDLK_BACKSPACE:
      return gui::Key::BACKSPACE;
    case SDLK_DELETE:
      return gui::Key::DELETE;
    case SDLK_LEFT:
      return gui::Key::LEFT;
    case SDLK_RIGHT:
      return gui::Key::RIGHT;
    case SDLK_HOME:
      return gui::Key::HOME;
    case SDLK_END:
      return gui::Key::END;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return gui::Key::ENTER;
    case SDLK_ESCAPE:
      return gui::Key::ESCAPE;
    case SDLK_TAB:
      return gui::Key::TAB;
    default:
      return gui::Key::OTHER;
  }
}
// The character of a printable key, its unshifted form (keypad digits as digits); 0 otherwise.
char key_character(SDL_Keycode key) {
  if (key >= SDLK_KP_1 && key <= SDLK_KP_9) return static_cast<char>('1' + (key - SDLK_KP_1));
  if (key == SDLK_KP_0) return '0';
  if (key >= 32 && key < 127) return static_cast<char>(key);
  return 0;
}
}  // namespace

bool copy_to_clipboard(const std::string& text) {
  return SDL_SetClipboardText(text.c_str()) == 0;
}

std::string pasted_line(const std::string& clipboard) {
  std::string line;
  for (char c : clipboard) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '\n' || c == '\r' || c == '\t') {
      line += ' ';
    } else if (byte >= 0x20 && byte != 0x7f) {
      line += c;
    }
  }
  const std::size_t first = line.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  line = line.substr(first, line.find_last_not_of(' ') - first + 1);
  if (line.size() > MAX_PASTE_BYTES) {
    std::size_t cut = MAX_PASTE_BYTES;
    // Not inside a character: back up over continuation bytes.
    while (cut > 0 && (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80) --cut;
    line.resize(cut);
  }
  return line;
}

std::optional<gui::Vec2> parse_window_size(const std::string& text) {
  const std::size_t x = text.find_first_of("xX");
  if (x == std::string::npos || x == 0 || x + 1 >= text.size()) return std::nullopt;
  auto whole = [](const std::string& s) -> int {
    if (s.empty() || s.size() > 5) return 0;
    int v = 0;
    for (char c : s) {
      if (c < '0' || c > '9') return 0;
      v = v * 10 + (c - '0');
    }
    return v;
  };
  const int w = whole(text.substr(0, x));
  const int h = whole(text.substr(x + 1));
  if (w <= 0 || h <= 0) return std::nullopt;
  return gui::Vec2(static_cast<float>(w), static_cast<float>(h));
}

App* App::current() {
  return g_app;
}

std::unique_ptr<App> App::create(const AppOptions& options, std::string* error) {
  if (g_app != nullptr) {
    set_error(error, "an app is already running");
    return nullptr;
  }
  if (!core::is_browser() && headless() && !core::env("SDL_VIDEODRIVER")) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  }
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    set_error(error, std::string("cannot start the video system: ") + SDL_GetError());
    return nullptr;
  }
  auto app = std::make_unique<App>(Key{});
  const gui::Vec2 size = options.window_size.value_or(default_window_size());
  Uint32 flags = SDL_WINDOW_SHOWN;
  if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
  app->_window =
      SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                       static_cast<int>(size.x), static_cast<int>(size.y), flags);
  if (app->_window == nullptr) {
    set_error(error, std::string("cannot open the window: ") + SDL_GetError());
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return nullptr;
  }
  if (!options.icon_path.empty()) {
    if (SDL_Surface* icon = IMG_Load(options.icon_path.c_str())) {
      SDL_SetWindowIcon(app->_window, icon);
      SDL_FreeSurface(icon);
    }
  }
  const char* driver = SDL_GetCurrentVideoDriver();
  const bool offscreen = driver != nullptr && std::strcmp(driver, "offscreen") == 0;
  // In the browser too the software renderer draws: its frames match the desktop's captures
  // pixel for pixel, and the page scales the canvas without smoothing.
  if (!options.software && !offscreen && !core::is_browser()) {
    Uint32 rflags = SDL_RENDERER_ACCELERATED | (options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    app->_renderer = SDL_CreateRenderer(app->_window, -1, rflags);
  }
  if (app->_renderer == nullptr) {
    // Draw straight into the window's own pixels: SDL would otherwise present the software
    // frame through a GL texture, loading EGL and a GL driver for no gain (and their leaks).
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    app->_renderer = SDL_CreateRenderer(app->_window, -1, SDL_RENDERER_SOFTWARE);
  }
  if (app->_renderer == nullptr) {
    set_error(error, std::string("cannot make a renderer: ") + SDL_GetError());
    SDL_DestroyWindow(app->_window);
    app->_window = nullptr;
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return nullptr;
  }
  // After the renderer: making a GL renderer may recreate the window, which drops the hint.
  if (options.resizable) {
    SDL_SetWindowMinimumSize(app->_window, static_cast<int>(options.minimum_size.x),
                             static_cast<int>(options.minimum_size.y));
  }
  SDL_SetRenderDrawBlendMode(app->_renderer, SDL_BLENDMODE_BLEND);
  // SDL's software renderer reports vsync but presents at once: only a renderer of the display
  // that was asked for vsync waits for it.
  SDL_RendererInfo info;
  const bool known = SDL_GetRendererInfo(app->_renderer, &info) == 0;
  app->_vsync = known && (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0 &&
                (info.flags & SDL_RENDERER_SOFTWARE) == 0;
  // Not in the browser: its page is checked against the desktop's captures, which are whole
  // frames, and a frame drawn in parts there is not.
  app->_keeps_pixels = known && (info.flags & SDL_RENDERER_SOFTWARE) != 0 && !core::is_browser();
  gui::set_render_device(app->_renderer);
  app->_root = std::make_unique<gui::Root>();
  app->_root->set_size(app->canvas_size());
  gui::set_current_root(app->_root.get());
  app->_last_time = core::now_seconds();
  g_app = app.get();
#ifdef __EMSCRIPTEN__
  page::on_visible([] {
    if (g_app != nullptr) g_app->resumed.emit();
  });
#endif
  return app;
}

App::~App() {
  // Controls (and the textures they hold) go before the renderer they were made on.
  _root.reset();
  gui::set_current_root(nullptr);
  gui::set_render_device(nullptr);
  if (_renderer != nullptr) SDL_DestroyRenderer(_renderer);
  if (_window != nullptr) SDL_DestroyWindow(_window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  if (g_app == this) g_app = nullptr;
}

gui::Vec2 App::window_size() const {
  int w = 0, h = 0;
  if (_renderer != nullptr) SDL_GetRendererOutputSize(_renderer, &w, &h);
  return {static_cast<float>(w), static_cast<float>(h)};
}

void App::set_window_size(int width, int height) {
  SDL_SetWindowSize(_window, width, height);
  _root->set_size(canvas_size());
}

SafeArea App::safe_area() const {
#ifdef __EMSCRIPTEN__
  return page::safe_area(window_size());
#else
  // SDL 2 reports no safe area; the whole window is usable.
  return {0.0, static_cast<double>(window_size().y)};
#endif
}

Insets App::insets() const {
  return compute_insets(core::args(), window_size(), safe_area(), core::is_mobile());
}

void App::handle_events() {
  SDL_Event e;
  const CanvasMapping map = mapping();
  auto to_canvas = [&](int x, int y) {
    return map.to_canvas(gui::Vec2(static_cast<float>(x), static_cast<float>(y)));
  };
  while (SDL_PollEvent(&e) != 0) {
    switch (e.type) {
      case SDL_QUIT:
        _quit = true;
        break;
      case SDL_APP_DIDENTERFOREGROUND:
        resumed.emit();
        break;
      case SDL_WINDOWEVENT:
        // Shown, exposed, resized: the window's pixels may be gone; the next frame is whole.
        _drawn_valid = false;
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
          _root->set_size(canvas_size());
          resized.emit(window_size());
        }
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        _pointer_px = {static_cast<float>(e.button.x), static_cast<float>(e.button.y)};
        // The bars beside a letterboxed canvas show nothing to press; a release there still
        // ends a drag that began on the canvas.
        if (e.type == SDL_MOUSEBUTTONDOWN && !map.window_rect().has_point(_pointer_px)) break;
        gui::PointerEvent p;
        p.type =
            e.type == SDL_MOUSEBUTTONDOWN ? gui::PointerType::PRESS : gui::PointerType::RELEASE;
        p.button = e.button.button;
        p.position = to_canvas(e.button.x, e.button.y);
        _root->push_pointer(p);
        break;
      }
      case SDL_MOUSEMOTION: {
        _pointer_px = {static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)};
        gui::PointerEvent p;
        p.type = gui::PointerType::MOTION;
        p.position = to_canvas(e.motion.x, e.motion.y);
        _root->push_pointer(p);
        break;
      }
      case SDL_MOUSEWHEEL: {
        if (!map.window_rect().has_point(_pointer_px)) break;
        gui::PointerEvent p;
        p.type = gui::PointerType::WHEEL;
        p.position = map.to_canvas(_pointer_px);
        p.wheel = e.wheel.preciseY * (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f);
        _root->push_pointer(p);
        break;
      }
      case SDL_TEXTINPUT:
        _root->push_text(e.text.text);
        break;
      case SDL_KEYDOWN:
        handle_key(e.key);
        break;
      default:
        break;
    }
  }
}

void App::handle_key(const SDL_KeyboardEvent& key) {
  const SDL_Keycode sym = key.keysym.sym;
  const bool ctrl = (key.keysym.mod & KMOD_CTRL) != 0;
  const bool alt = (key.keysym.mod & KMOD_ALT) != 0;
  if (ctrl && sym == SDLK_v) {
    if (key.repeat != 0) return;
    char* clipboard = SDL_GetClipboardText();  // "" (never null) when there is none
    const std::string line = pasted_line(clipboard != nullptr ? clipboard : "");
    SDL_free(clipboard);
    if (!line.empty()) _root->push_text(line);
    return;
  }
  gui::KeyEvent event;
  event.key = map_key(sym);
  if (!ctrl && !alt) event.character = key_character(sym);
  // A held key repeats only where that helps (deleting, moving the caret): a held Escape or
  // number key must not act again and again.
  const bool edits = event.key == gui::Key::BACKSPACE || event.key == gui::Key::DELETE ||
                     event.key == gui::Key::LEFT || event.key == gui::Key::RIGHT;
  if (key.repeat != 0 && !edits) return;
  _root->push_key(std::move(event));
}

void App::step_frame(double dt, bool render) {
  dt = std::max(0.0, dt);
  _root->set_size(canvas_size());
  handle_events();
  net::event_loop().poll();
  const double game_dt = _paused ? 0.0 : dt * _time_scale;
  _game_now += game_dt;
  _real_now += dt;
  anim::Scheduler& scheduler = anim::scheduler();
  scheduler.fire_due_timers(_game_now, _real_now);
  scheduler.resume_next_frame_waiters();
  _root->process_frame(game_dt);
  scheduler.step_tweens(game_dt);
  _root->free_queued();
  // Laid out whether or not the frame is drawn: what a frame leaves behind must not depend on
  // being drawn (a hidden window, a skipped frame).
  _root->update_layout();
  if (!render) return;
  _presented = draw_changes();
}

void App::draw() {
  record_frame();
  _frame.draw(_renderer);
  std::swap(_frame, _drawn);
  _drawn_valid = true;
  // Drawn but not presented: the next frame presents even when nothing changed.
  _present_due = true;
}

void App::record_frame() {
  auto byte = [](float v) { return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
  _frame.clear();
  _frame.set_background(SDL_Color{byte(_clear.r), byte(_clear.g), byte(_clear.b), 255});
  gui::Canvas canvas(_renderer, &_frame);
  const CanvasMapping map = mapping();
  _root->render(canvas, map.scale, map.offset);
}

bool App::draw_changes() {
  record_frame();
  std::optional<std::vector<gui::FrameRecord::Box>> changed;
  if (_drawn_valid) {
    const gui::Vec2 size = window_size();
    changed =
        _frame.damage_since(_drawn, {0, 0, static_cast<int>(size.x), static_cast<int>(size.y)});
  }
  bool drew = true;
  if (changed && changed->empty()) {
    drew = false;
  } else if (changed && _keeps_pixels) {
    for (const gui::FrameRecord::Box& box : *changed) _frame.draw_within(_renderer, box);
  } else {
    _frame.draw(_renderer);
  }
  std::swap(_frame, _drawn);
  _drawn_valid = true;
  if (!drew && !_present_due) return false;
  SDL_RenderPresent(_renderer);
  _present_due = false;
  return true;
}

void App::step_frame_from_clock() {
  const double start = core::now_seconds();
  const double dt = std::min(MAX_FRAME_SECONDS, std::max(0.0, start - _last_time));
  _last_time = start;
  step_frame(dt);
}

void App::run() {
  _last_time = core::now_seconds();
#ifdef __EMSCRIPTEN__
  // The browser paces the frames (and pauses them while the page is hidden).
  page::run_frames([this] {
    if (_quit) return false;
    step_frame_from_clock();
    return !_quit;
  });
#else
  // Without vsync the loop keeps to 60 frames a second by a schedule of its own: each frame is
  // due 1/60 s after the one before, and a loop that fell behind starts the schedule again
  // rather than rushing frames to catch up.
  using Clock = std::chrono::steady_clock;
  const auto frame =
      std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(FRAME_SECONDS));
  auto due = Clock::now();
  while (!_quit) {
    step_frame_from_clock();
    // A frame that presented nothing waited for no vsync either: it keeps to the schedule.
    if (_vsync && _presented) continue;
    due += frame;
    const auto now = Clock::now();
    if (due <= now) {
      due = now;
    } else {
      std::this_thread::sleep_until(due);
    }
  }
#endif
}

bool App::capture(const std::string& path, std::string* error) {
  // Redraw the current state (the back buffer after a present is not reliable on every
  // renderer) and read it back before anything is presented.
  draw();
  const gui::Vec2 size = window_size();
  const int w = static_cast<int>(size.x), h = static_cast<int>(size.y);
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  if (surface == nullptr) {
    set_error(error, std::string("no memory for the capture: ") + SDL_GetError());
    return false;
  }
  bool ok = SDL_RenderReadPixels(_renderer, nullptr, SDL_PIXELFORMAT_RGBA32, surface->pixels,
                                 surface->pitch) == 0;
  if (!ok) set_error(error, std::string("cannot read the frame: ") + SDL_GetError());
  if (ok && IMG_SavePNG(surface, path.c_str()) != 0) {
    set_error(error, "cannot write " + path + ": " + IMG_GetError());
    ok = false;
  }
  SDL_FreeSurface(surface);
  return ok;
}

void App::push_press(gui::Vec2 px, int button) {
  SDL_Event e{};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.windowID = SDL_GetWindowID(_window);
  e.button.button = static_cast<Uint8>(button);
  e.button.state = SDL_PRESSED;
  e.button.clicks = 1;
  e.button.x = static_cast<Sint32>(px.x);
  e.button.y = static_cast<Sint32>(px.y);
  SDL_PushEvent(&e);
  _queued_pointer = px;
}

void App::push_release(gui::Vec2 px, int button) {
  SDL_Event e{};
  e.type = SDL_MOUSEBUTTONUP;
  e.button.windowID = SDL_GetWindowID(_window);
  e.button.button = static_cast<Uint8>(button);
  e.button.state = SDL_RELEASED;
  e.button.clicks = 1;
  e.button.x = static_cast<Sint32>(px.x);
  e.button.y = static_cast<Sint32>(px.y);
  SDL_PushEvent(&e);
  _queued_pointer = px;
}

void App::push_motion(gui::Vec2 px) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.windowID = SDL_GetWindowID(_window);
  e.motion.x = static_cast<Sint32>(px.x);
  e.motion.y = static_cast<Sint32>(px.y);
  // Relative to the previous pushed or seen position: SDL's own mouse state does not follow
  // pushed events.
  e.motion.xrel = static_cast<Sint32>(px.x - _queued_pointer.x);
  e.motion.yrel = static_cast<Sint32>(px.y - _queued_pointer.y);
  e.motion.state = _root->left_down() ? SDL_BUTTON_LMASK : 0;
  SDL_PushEvent(&e);
  _queued_pointer = px;
}

}  // namespace drovik::app
