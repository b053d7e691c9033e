#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "client/selfplay/pointer_script.hpp"
#include "client/ui/screen.hpp"
#include "client/ui/touch_scroll.hpp"
#include "platform/anim/scheduler.hpp"
#include "platform/gui/panel.hpp"
#include "tests/client/support/screen_harness.hpp"

namespace drovik {
namespace {

// A screen with one long list from y 60 to 560, below a short panel so the list is not the
// screen's first control.
class ListScreen : public Screen {
 public:
  void build() override {
    panel({10, 10, 100, 40});
    auto scroll = std::make_unique<TouchScroll>();
    scroll->set_rect({0, 60, 360, 500});
    auto rows = std::make_unique<gui::ColorRect>(UiTheme::PANEL);
    rows->set_custom_minimum_size({360, 2000});
    scroll->add_child(std::move(rows));
    list = add_child(std::move(scroll));
  }
  TouchScroll* list = nullptr;
};

struct Drag {
  gui::Vec2 from;
  int steps;
  double step_y;
  double scroll_before_release;
  bool dragging;
};

anim::Task<> drag_then_read(PointerScript& pointer, Drag drag, TouchScroll& list, double& scroll,
                            bool& dragging, bool& done) {
  co_await pointer.drag(drag.from, drag.steps, drag.step_y);
  scroll = list.scroll();  // the release is routed only at the next frame
  dragging = list.dragging();
  done = true;
}

test::HarnessOptions window_of(float width, float height) {
  test::HarnessOptions options;
  options.window = {width, height};
  return options;
}

class PointerScriptTest : public ::testing::TestWithParam<float> {};

// The drag numbers of the scroll check: 8-unit steps need two moves to start the drag (8 is not
// beyond the threshold), and the move that starts it does not move the list; 10-unit steps start
// at once. The same in canvas units at any window width.
TEST_P(PointerScriptTest, DragsScrollTheListByTheStepsAfterTheThreshold) {
  const float width = GetParam();
  test::ScreenHarness h(window_of(width, width * 16.0f / 9.0f));
  const std::vector<Drag> drags = {
      {{180, 130}, 1, -8, 0, false},    {{180, 130}, 2, -8, 0, true},
      {{180, 130}, 15, -8, 104, true},  {{180, 400}, 1, -10, 0, true},
      {{180, 400}, 20, -10, 190, true}, {{6, 400}, 20, -10, 0, false},  // at the left edge
  };
  PointerScript pointer(h.app());
  for (const Drag& drag : drags) {
    auto* screen = h.show(std::make_unique<ListScreen>());
    h.run_for(0.3);
    double scroll = -1;
    bool dragging = false, done = false;
    core::Lifetime life;
    anim::spawn(life.token(), drag_then_read(pointer, drag, *screen->list, scroll, dragging, done));
    for (int i = 0; i < 100 && !done; ++i) h.step();
    ASSERT_TRUE(done);
    EXPECT_EQ(scroll, drag.scroll_before_release) << drag.steps << " x " << drag.step_y;
    EXPECT_EQ(dragging, drag.dragging) << drag.steps << " x " << drag.step_y;
    h.step(3);
  }
}

INSTANTIATE_TEST_SUITE_P(WindowWidths, PointerScriptTest, ::testing::Values(360.0f, 720.0f));

TEST(PointerScript, ConvertsCanvasUnitsByTheMappingInForce) {
  struct Case {
    gui::Vec2 window;
    gui::Vec2 expected;
  };
  const Case cases[] = {
      {{540, 960}, {270, 195}},             // the width rule: 1.5 pixels per unit
      {{1000, 700}, {500, 130}},            // letterboxed at 1x, 320 pixels of bar on the left
      {{1920, 1080}, {959.75f, 219.375f}},  // letterboxed at 1.6875, 656 pixels of bar
  };
  for (const Case& c : cases) {
    test::ScreenHarness h(window_of(c.window.x, c.window.y));
    PointerScript pointer(h.app());
    const gui::Vec2 px = pointer.to_window({180, 130});
    EXPECT_FLOAT_EQ(px.x, c.expected.x) << c.window.x;
    EXPECT_FLOAT_EQ(px.y, c.expected.y) << c.window.x;
  }
}

// The scroll check's drag in a window wider than the canvas moves the list as in a narrow one.
TEST(PointerScript, DragsScrollAListInALetterboxedWindow) {
  test::ScreenHarness h(window_of(1000, 700));
  PointerScript pointer(h.app());
  auto* screen = h.show(std::make_unique<ListScreen>());
  h.run_for(0.3);
  double scroll = -1;
  bool dragging = false, done = false;
  core::Lifetime life;
  anim::spawn(life.token(), drag_then_read(pointer, {{180, 400}, 20, -10, 190, true}, *screen->list,
                                           scroll, dragging, done));
  for (int i = 0; i < 100 && !done; ++i) h.step();
  ASSERT_TRUE(done);
  EXPECT_EQ(scroll, 190);
}

TEST(PointerScript, FindsTheFirstTouchScrollInTreeOrder) {
  test::ScreenHarness h;
  auto* screen = h.show(std::make_unique<ListScreen>());
  auto* second = screen->add_child(std::make_unique<TouchScroll>());
  EXPECT_EQ(first_touch_scroll(*screen), screen->list);
  EXPECT_NE(first_touch_scroll(*screen), second);
  gui::Control empty;
  EXPECT_EQ(first_touch_scroll(empty), nullptr);
}

}  // namespace
}  // namespace drovik
