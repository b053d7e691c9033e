/*
 * Opens a fixed-size software-rendered app, draws its control tree and turns the result into plain
 * pixels that tests can compare. The fixture creates the app and then the fonts before each test.
 * Each drawn frame is a copy, so it stays valid after later draws.
 */
#include "offscreen.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/gui/canvas.hpp"
#include "platform/gui/root.hpp"

namespace drovik::gui::testing {

Pixel pixel_of(const Color& c) {
  // Clamping comes before the cast so out-of-range channels cannot wrap; 0.5 gives 127.5, which
  // rounds to 128.
  auto byte = [](float v) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
  };
  return {byte(c.r), byte(c.g), byte(c.b)};
}

namespace {
template <class F>
void each_pixel(const Frame& frame, const Rect2& area, F&& visit) {
  // Both edges are cut to whole pixels and the end is exclusive: x 20.25 with width 0.5 runs from
  // 20 to 20 and visits nothing.
  const int x0 = std::max(0, static_cast<int>(area.position.x));
  const int y0 = std::max(0, static_cast<int>(area.position.y));
  const int x1 = std::min(frame.width, static_cast<int>(area.end().x));
  const int y1 = std::min(frame.height, static_cast<int>(area.end().y));
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) visit(frame.at(x, y));
  }
}
}  // namespace

int Frame::count(const Rect2& area, Pixel colour) const {
  int n = 0;
  each_pixel(*this, area, [&](Pixel p) { n += p == colour ? 1 : 0; });
  return n;
}

std::set<Pixel> Frame::colours(const Rect2& area) const {
  std::set<Pixel> out;
  each_pixel(*this, area, [&](Pixel p) { out.insert(p); });
  return out;
}

std::unique_ptr<app::App> make_offscreen_app(std::string* error) {
  app::AppOptions options;
  options.window_size = Vec2(360, 640);
  options.software = true;
  options.resizable = false;
  return app::App::create(options, error);
}

void OffscreenTest::SetUp() {
  std::string error;
  _app = make_offscreen_app(&error);
  ASSERT_TRUE(_app) << error;
  small = Font::load_resource("assets/fonts/PressStart2P-Regular.ttf");
  body = Font::load_resource("assets/fonts/PixelifySans.ttf");
  ASSERT_TRUE(small && body) << "the packaged fonts are missing";
}

void OffscreenTest::TearDown() {
  // Also runs when SetUp stopped at a failed assertion, so these pointers may be null; resetting
  // them is then harmless.
  small.reset();
  body.reset();
  _app.reset();
}

Frame draw_frame(app::App& app) {
  SDL_Renderer* renderer = app.renderer();
  // A clip left by an earlier frame must not carry over into this one.
  SDL_RenderSetClipRect(renderer, nullptr);
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
  SDL_RenderClear(renderer);
  Canvas canvas(renderer);
  app.root().render(canvas, app.pixels_per_unit());
  Frame frame;
  const Vec2 size = app.window_size();
  frame.width = static_cast<int>(size.x);
  frame.height = static_cast<int>(size.y);
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(frame.width * frame.height * 4));
  // RGBA32 means byte order r, g, b, a on any machine, so pixel 2 starts at byte 8.
  SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, rgba.data(), frame.width * 4);
  frame.pixels.resize(static_cast<std::size_t>(frame.width * frame.height));
  for (std::size_t i = 0; i < frame.pixels.size(); ++i) {
    frame.pixels[i] = {rgba[i * 4], rgba[i * 4 + 1], rgba[i * 4 + 2]};
  }
  return frame;
}

}  // namespace drovik::gui::testing
