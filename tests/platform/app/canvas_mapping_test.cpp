/*
 * Checks the arithmetic of map_canvas, which turns a window size in pixels into a canvas size in
 * units, a scale and an offset, without opening a window. One table holds windows of 9:16 or
 * narrower, which are filled completely, and the other holds wider ones, which get bars at the
 * sides. The remaining tests convert points there and back and cover windows without area.
 */
#include "platform/app/canvas_mapping.hpp"

#include <gtest/gtest.h>

#include <string>

namespace drovik::app {
namespace {

std::string name(gui::Vec2 window) {
  return std::to_string(int(window.x)) + "x" + std::to_string(int(window.y));
}

TEST(CanvasMapping, NarrowWindowsSpanTheWidthAndNeverShowLessThan640Units) {
  struct Case {
    gui::Vec2 window;
    gui::Vec2 canvas;
    float scale;
  };
  // The width sets the scale and the height follows: 450 / 360 = 1.25, and 900 / 1.25 = 720 units.
  const Case cases[] = {
      {{360, 640}, {360, 640}, 1},    {{720, 1280}, {360, 640}, 2},  // exactly 9:16
      {{360, 800}, {360, 800}, 1},    {{1080, 2400}, {360, 800}, 3},
      {{450, 900}, {360, 720}, 1.25}, {{540, 1200}, {360, 800}, 1.5},
  };
  for (const Case& c : cases) {
    const CanvasMapping m = map_canvas(c.window);
    EXPECT_FALSE(m.letterboxed) << name(c.window);
    EXPECT_EQ(m.canvas, c.canvas) << name(c.window);
    EXPECT_EQ(m.scale, c.scale) << name(c.window);
    EXPECT_EQ(m.offset, gui::Vec2()) << name(c.window);
  }
}

TEST(CanvasMapping, WideWindowsShowTheWholeCanvasCentredBetweenBars) {
  struct Case {
    gui::Vec2 window;
    gui::Vec2 canvas;
    float scale;
    float left;  // window pixels of the bar on the left
  };
  // 2560x1440 could hold 640 units at 2.25, so it takes the whole scale 2 with 1440 / 2 = 720
  // units, leaving (2560 - 720) / 2 = 920 on the left. For 720x1000 the canvas is 562.5 pixels
  // wide, and half of the remaining 157.5 is cut to 78.
  const Case cases[] = {
      // A whole-number scale fits with the canvas a little taller than 640.
      {{1000, 700}, {360, 700}, 1, 320},
      {{2560, 1440}, {360, 720}, 2, 920},
      {{3840, 2160}, {360, 720}, 3, 1380},
      {{1000, 640}, {360, 640}, 1, 320},
      // At a whole scale the canvas would grow past 720 units: 640 units span the height.
      {{1920, 1080}, {360, 640}, 1.6875f, 656},
      {{720, 1000}, {360, 640}, 1.5625f, 78},
      // Lower than the canvas: it shrinks, still whole.
      {{640, 320}, {360, 640}, 0.5f, 230},
  };
  for (const Case& c : cases) {
    const CanvasMapping m = map_canvas(c.window);
    EXPECT_TRUE(m.letterboxed) << name(c.window);
    EXPECT_EQ(m.canvas, c.canvas) << name(c.window);
    EXPECT_EQ(m.scale, c.scale) << name(c.window);
    EXPECT_EQ(m.offset, gui::Vec2(c.left, 0)) << name(c.window);
    const gui::Rect2 shown = m.window_rect();
    EXPECT_LE(shown.end().y, c.window.y + 0.01f) << name(c.window) << ": the dock stays visible";
    EXPECT_NEAR(shown.end().y, c.window.y, 0.01f) << name(c.window) << ": the height is filled";
    // The left bar is a whole number of pixels, so the right one may be wider: 79.5 against 78 for
    // 720x1000.
    EXPECT_NEAR(c.window.x - shown.end().x, c.left, 2.0f) << name(c.window) << ": centred";
  }
}

TEST(CanvasMapping, PointsRoundTripBetweenUnitsAndPixels) {
  for (gui::Vec2 window : {gui::Vec2(1000, 700), gui::Vec2(1920, 1080), gui::Vec2(450, 900)}) {
    const CanvasMapping m = map_canvas(window);
    const gui::Vec2 corner = m.to_window({0, 0});
    EXPECT_EQ(corner, m.offset) << name(window);
    const gui::Vec2 back = m.to_canvas(m.to_window({180, 600}));
    EXPECT_NEAR(back.x, 180, 1e-3) << name(window);
    EXPECT_NEAR(back.y, 600, 1e-3) << name(window);
  }
  // A fixed result, 320 + 180 = 500, catches errors that would cancel out in a round trip.
  EXPECT_EQ(map_canvas({1000, 700}).to_window({180, 600}), gui::Vec2(500, 600));
}

TEST(CanvasMapping, AWindowWithoutAreaGetsTheDesignCanvas) {
  for (gui::Vec2 window : {gui::Vec2(0, 0), gui::Vec2(0, 640), gui::Vec2(360, 0)}) {
    EXPECT_EQ(map_canvas(window), CanvasMapping{}) << name(window);
  }
}

}  // namespace
}  // namespace drovik::app
