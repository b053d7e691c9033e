#pragma once
// An offscreen app for tests that look at what was drawn: a 360 x 640 window on the software
// renderer (one window pixel per canvas unit) and the two packaged pixel fonts.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/app/app.hpp"
#include "platform/gui/font.hpp"

namespace drovik::gui::testing {

struct Pixel {
  std::uint8_t r = 0, g = 0, b = 0;
  bool operator==(const Pixel&) const = default;
  auto operator<=>(const Pixel&) const = default;
};

// A colour as the frame stores it (opaque).
Pixel pixel_of(const Color& c);

// One drawn frame read back from the renderer.
struct Frame {
  int width = 0, height = 0;
  std::vector<Pixel> pixels;

  Pixel at(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
  // How many pixels of the rectangle (cut to the frame) have the colour.
  int count(const Rect2& area, Pixel colour) const;
  // The distinct colours in the rectangle.
  std::set<Pixel> colours(const Rect2& area) const;
};

// The app of these tests: 360 x 640 pixels, software renderer.
std::unique_ptr<app::App> make_offscreen_app(std::string* error);
// Lays out and draws the app's tree over black and reads the frame back.
Frame draw_frame(app::App& app);

class OffscreenTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  app::App& app() { return *_app; }
  Root& root() { return _app->root(); }
  // Lays out and draws the tree over black and reads the frame back.
  Frame draw() { return draw_frame(*_app); }

  FontPtr small;  // Press Start 2P
  FontPtr body;   // Pixelify Sans

 private:
  std::unique_ptr<app::App> _app;
};

}  // namespace drovik::gui::testing
