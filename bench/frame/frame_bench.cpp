// Milliseconds per frame of a busy screen: 300 textured quads and 50 text labels on the 360 x 640
// canvas, drawn by the software renderer of the offscreen driver (what CI and headless runs use).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

#include "platform/app/app.hpp"
#include "platform/gui/font.hpp"
#include "platform/gui/label.hpp"
#include "platform/gui/root.hpp"
#include "platform/gui/texture.hpp"
#include "platform/gui/texture_rect.hpp"

namespace drovik {
namespace {

constexpr int QUADS = 300;
constexpr int LABELS = 50;
constexpr double FRAME = 1.0 / 60.0;

struct BusyScreen {
  std::unique_ptr<app::App> app;
  std::vector<gui::TextureRect*> quads;
  std::vector<gui::Label*> labels;
};

// Cards and labels spread over the canvas; nothing else on screen.
BusyScreen build_busy_screen() {
  BusyScreen screen;
  app::AppOptions options;
  options.window_size = gui::Vec2{360.0f, 640.0f};
  options.software = true;
  options.vsync = false;
  std::string error;
  screen.app = app::App::create(options, &error);
  if (!screen.app) return screen;
  gui::Root& root = screen.app->root();
  const gui::FontPtr font = gui::Font::load_resource("assets/fonts/PixelifySans.ttf");
  if (!font) {
    screen.app.reset();
    return screen;
  }
  for (int i = 0; i < QUADS; ++i) {
    char path[64];
    std::snprintf(path, sizeof path, "assets/cards/c%02d.png", i % 48);
    gui::TexturePtr texture = gui::load_resource_texture(path);
    if (!texture) {
      screen.app.reset();
      return screen;
    }
    auto* quad = root.make<gui::TextureRect>(std::move(texture));
    quad->set_rect(
        {static_cast<float>((i * 23) % 330), static_cast<float>((i * 37) % 600), 32.0f, 50.0f});
    screen.quads.push_back(quad);
  }
  for (int i = 0; i < LABELS; ++i) {
    auto* label = root.make<gui::Label>("Label number " + std::to_string(i));
    label->set_font(font);
    label->set_font_size(16);
    label->set_position({static_cast<float>((i * 41) % 240), static_cast<float>(i * 12)});
    screen.labels.push_back(label);
  }
  return screen;
}

void BM_FrameStatic(benchmark::State& state) {
  BusyScreen screen = build_busy_screen();
  if (!screen.app) {
    state.SkipWithError("the app, a card image or the font could not load");
    return;
  }
  screen.app->step_frame(FRAME);  // textures and glyphs loaded outside the timing
  for (auto _ : state) screen.app->step_frame(FRAME);
}
BENCHMARK(BM_FrameStatic)->Unit(benchmark::kMillisecond);

// Every quad moves and every label changes its text each frame, as during a deal animation.
void BM_FrameMoving(benchmark::State& state) {
  BusyScreen screen = build_busy_screen();
  if (!screen.app) {
    state.SkipWithError("the app, a card image or the font could not load");
    return;
  }
  screen.app->step_frame(FRAME);
  int frame = 0;
  for (auto _ : state) {
    ++frame;
    for (std::size_t i = 0; i < screen.quads.size(); ++i) {
      gui::TextureRect& quad = *screen.quads[i];
      quad.set_position(
          {static_cast<float>((static_cast<int>(i) * 23 + frame) % 330), quad.position().y});
    }
    for (std::size_t i = 0; i < screen.labels.size(); ++i) {
      screen.labels[i]->set_text("Score " + std::to_string(frame + static_cast<int>(i)));
    }
    screen.app->step_frame(FRAME);
  }
}
BENCHMARK(BM_FrameMoving)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace drovik

BENCHMARK_MAIN();
