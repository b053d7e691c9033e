// The mouse wheel over the lists, through the window's own events.
#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>

#include "client/selfplay/pointer_script.hpp"
#include "client/ui/screen.hpp"
#include "client/ui/touch_scroll.hpp"
#include "platform/gui/box_container.hpp"
#include "platform/gui/button.hpp"
#include "platform/gui/scroll_container.hpp"
#include "tests/client/support/screen_harness.hpp"

namespace drovik {
namespace {

// A long list of buttons, as the lobby lists are: every row takes the pointer itself.
class ButtonListScreen : public Screen {
 public:
  // Thirty rows of at least 40 units need 1200 or more in a view of 500, which leaves far more
  // room to scroll than the few steps the tests take.
  void build() override {
    auto scroll = std::make_unique<TouchScroll>();
    scroll->set_rect({0, 60, 360, 500});
    auto rows = std::make_unique<gui::VBoxContainer>();
    for (int i = 0; i < 30; ++i) {
      auto row = button("ROW " + std::to_string(i));
      row->set_custom_minimum_size({340, 40});
      rows->add_child(std::move(row));
    }
    scroll->add_child(std::move(rows));
    list = add_child(std::move(scroll));
  }
  TouchScroll* list = nullptr;
};

// The motion goes first because the wheel event is given no position of its own: the pointer's
// last place decides which list it reaches. Negative notches move the list down, positive ones
// back up.
void push_wheel(test::ScreenHarness& h, gui::Vec2 canvas, float notches) {
  h.app().push_motion(h.app().canvas_to_window(canvas));
  SDL_Event e{};
  e.type = SDL_MOUSEWHEEL;
  e.wheel.windowID = SDL_GetWindowID(h.app().window());
  // The cast drops a fraction of a notch; preciseY keeps it.
  e.wheel.y = static_cast<Sint32>(notches);
  e.wheel.preciseY = notches;
  e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
  SDL_PushEvent(&e);
  h.step();
}

TEST(Wheel, ScrollsAListOfButtonsByWholeSteps) {
  // A narrow and a wide window must give the same steps, as scroll is compared in canvas units.
  for (gui::Vec2 window : {gui::Vec2(360, 640), gui::Vec2(1000, 700)}) {
    test::HarnessOptions options;
    options.window = window;
    test::ScreenHarness h(options);
    auto* screen = h.show(std::make_unique<ButtonListScreen>());
    h.run_for(0.3);  // past the input guard
    push_wheel(h, {180, 300}, -1);
    EXPECT_EQ(screen->list->scroll(), gui::ScrollContainer::WHEEL_STEP) << window.x;
    push_wheel(h, {180, 300}, -2);
    EXPECT_EQ(screen->list->scroll(), 3 * gui::ScrollContainer::WHEEL_STEP) << window.x;
    push_wheel(h, {180, 300}, 1);
    EXPECT_EQ(screen->list->scroll(), 2 * gui::ScrollContainer::WHEEL_STEP) << window.x;
    // From two steps down, 100 notches up would overshoot by 98, so the scroll must stop at 0.
    push_wheel(h, {180, 300}, 100);
    EXPECT_EQ(screen->list->scroll(), 0) << "held at the top";
    // The point y 30 is above the list's top edge at 60. The notch points down, since an upward
    // one would leave a list at 0 unmoved anyway.
    push_wheel(h, {180, 30}, -1);
    EXPECT_EQ(screen->list->scroll(), 0) << "outside the list";
  }
}

TEST(Wheel, ScrollsTheRulesText) {
  test::ScreenHarness h;
  h.main().go_to("rules");
  h.run_for(0.6);
  TouchScroll* list = first_touch_scroll(*h.main().current());
  ASSERT_NE(list, nullptr);
  // Reaching exactly three steps also needs the rules text to be at least that much taller than
  // its view.
  push_wheel(h, {180, 400}, -3);
  EXPECT_EQ(list->scroll(), 3 * gui::ScrollContainer::WHEEL_STEP);
}

TEST(Wheel, IsHeldBackByTheInputGuardAndADimLayer) {
  test::ScreenHarness h;
  auto* screen = h.show(std::make_unique<ButtonListScreen>());
  push_wheel(h, {180, 300}, -1);
  EXPECT_EQ(screen->list->scroll(), 0) << "the input guard of a new screen";
  h.run_for(0.3);
  // The guard has run out by now, so the same notch would scroll one step, as in the first test;
  // only the dim layer can stop it.
  screen->dim_layer();
  push_wheel(h, {180, 300}, -1);
  EXPECT_EQ(screen->list->scroll(), 0) << "a dialog's dim layer";
}

}  // namespace
}  // namespace drovik
