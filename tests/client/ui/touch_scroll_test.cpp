/*
 * Plays scripted pointer gestures against a long list of buttons and checks where the list ends
 * up, which rows fired and whether a fling is running. Each test builds its own ListScreen, and
 * nearly all of them first let 0.3 s pass so that the input guard is down. Steps then go through
 * play, which sends one pointer event per frame, so the distance between two moves also sets the
 * speed of the gesture. The tests read the state straight from the TouchScroll once the last step
 * has had its frame. Positions are canvas units throughout, and upward movement of the pointer
 * raises the scroll value.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "client/ui/touch_scroll.hpp"
#include "platform/gui/box_container.hpp"
#include "platform/gui/button.hpp"
#include "tests/client/support/screen_harness.hpp"
#include "tests/client/ui/probe_screen.hpp"

namespace drovik {
namespace {

using test::ProbeScreen;

// A list of 20 buttons, 60 units each, in a container at (0, 60) of 360 x 400: it scrolls from 0
// to 800. Row i sits at canvas y 60 + 60 i - scroll.
constexpr float LIST_TOP = 60.0f;
// 20 rows of 60 units make 1200 units of content, and the 400-unit height of the list leaves 800
// to scroll. Changing the row count, the row height or the rectangle below also changes the 800s
// and the row numbers that the tests expect.
constexpr int ROWS = 20;
constexpr float ROW_H = 60.0f;

struct ListScreen {
  // The builder and the button callbacks capture this, so a ListScreen must stay where it was
  // constructed. They run from the constructor body or later, when scroll and fired have already
  // been initialised.
  explicit ListScreen(test::HarnessOptions options = {}) : h(std::move(options)) {
    screen = h.show(std::make_unique<ProbeScreen>("list", [this](ProbeScreen& s) {
      auto list = std::make_unique<TouchScroll>();
      list->set_rect({0, LIST_TOP, 360, 400});
      auto rows = std::make_unique<gui::VBoxContainer>();
      // Without a gap the rows lie exactly ROW_H apart, which the row arithmetic in the tests
      // relies on.
      rows->set_separation(0);
      for (int i = 0; i < ROWS; ++i) {
        auto row = s.button("ROW " + std::to_string(i));
        row->set_custom_minimum_size({0, ROW_H});
        row->pressed.connect(row->life(), [this, i] { fired.push_back(i); });
        rows->add_child(std::move(row));
      }
      list->add_child(std::move(rows));
      // Ownership moves to the screen; the pointer kept here is borrowed and lasts as long as the
      // screen keeps the list.
      scroll = s.add_child(std::move(list));
    }));
    // One frame is far less than the 0.3 s the tests wait, so the input guard is still up when the
    // constructor returns.
    h.step();
  }

  test::ScreenHarness h;
  ProbeScreen* screen = nullptr;
  TouchScroll* scroll = nullptr;
  std::vector<int> fired;
};

// One step of a gesture: a pointer event followed by one frame, or frames without input.
struct Step {
  enum Kind { PRESS, MOVE, RELEASE, WAIT } kind;
  // y comes before x because the gestures are mostly vertical; x defaults to 180, the middle of
  // the 360-unit list.
  float y = 0;
  float x = 180;
  double seconds = 0;  // WAIT only
};
Step press(float y, float x = 180) {
  return {Step::PRESS, y, x};
}
Step move(float y, float x = 180) {
  return {Step::MOVE, y, x};
}
Step release(float y, float x = 180) {
  return {Step::RELEASE, y, x};
}
Step wait(double seconds) {
  return {Step::WAIT, 0, 0, seconds};
}

// At 60 frames a second, one event per frame turns distance into speed: a move of 10 units from
// the previous event is 600 units a second.
void play(ListScreen& list, const std::vector<Step>& steps) {
  for (const Step& step : steps) {
    switch (step.kind) {
      case Step::PRESS:
        list.h.press({step.x, step.y});
        break;
      case Step::MOVE:
        list.h.move({step.x, step.y});
        break;
      case Step::RELEASE:
        list.h.release({step.x, step.y});
        break;
      case Step::WAIT:
        list.h.run_for(step.seconds);
        // run_for has already advanced the frames. This continue goes on to the next step, where a
        // break would add one more frame to the wait.
        continue;
    }
    list.h.step();
  }
}

struct GestureCase {
  const char* what;
  float start;  // scroll position before the gesture
  std::vector<Step> steps;
  std::vector<int> fired;  // rows whose button fired
  // A negative value means the exact position is not checked, as in the flick case, where the list
  // is still moving when the test looks.
  float scroll;            // shown scroll position after the gesture
  bool flinging;
};

// Slow drag: after the threshold, one unit every second frame (30 units/s).
std::vector<Step> slow_drag() {
  std::vector<Step> steps{press(300), move(290)};
  for (int i = 1; i <= 8; ++i) {
    steps.push_back(wait(1.0 / 60.0));
    steps.push_back(move(290.0f - static_cast<float>(i)));
  }
  // The lift is at 282, where the last move ended (290 - 8), so the release adds no distance and
  // the list has moved 8 units.
  steps.push_back(release(282));
  return steps;
}

TEST(TouchScroll, Gestures) {
  // A press at y 250 on an unscrolled list hits row 3, since (250 - 60) / 60 is 3.17. The move
  // that crosses the threshold sets the base for scrolling: 250 to 240 starts the drag, and 240 to
  // 200 then scrolls by 40. The wait of 0.1 s before a lift lets the measured speed die away, so
  // those cases end at an exact position without a fling. In the end case 780 + 290 would be 1070,
  // which is held at 800.
  const std::vector<GestureCase> cases = {
      {"a tap reaches its button", 0, {press(250), release(250)}, {3}, 0, false},
      {"8 units is still a tap", 0, {press(250), move(258), release(258)}, {3}, 0, false},
      {"9 units starts a drag that cancels the button and does not move the list yet",
       0,
       {press(250), move(241), wait(0.1), release(241)},
       {},
       0,
       false},
      {"only movement after the threshold moves the list",
       0,
       {press(250), move(240), move(200), wait(0.1), release(200)},
       {},
       40,
       false},
      {"sideways movement never starts a drag",
       0,
       {press(250), move(250, 300), move(255, 60), release(255, 100)},
       {3},
       0,
       false},
      {"a press at the left edge never scrolls",
       0,
       {press(250, 12), move(150, 12), move(70, 12), wait(0.1), release(70, 12)},
       {},
       0,
       false},
      {"just right of the edge it does",
       0,
       {press(250, 13), move(240, 13), move(150, 13), wait(0.1), release(150, 13)},
       {},
       90,
       false},
      {"dragging past the top holds at 0",
       100,
       {press(250), move(260), move(450), wait(0.1), release(450)},
       {},
       0,
       false},
      {"dragging past the end holds at the greatest scroll",
       780,
       {press(400), move(390), move(100), wait(0.1), release(100)},
       {},
       800,
       false},
      {"resting before the lift gives no fling",
       0,
       {press(400), move(390), move(300), wait(0.1), release(300)},
       {},
       90,
       false},
      {"a slow release gives no fling", 0, slow_drag(), {}, 8, false},
      {"a quick flick flings", 0, {press(440), move(430), move(380), release(380)}, {}, -1, true},
      {"a press outside the list is not followed",
       0,
       {press(500), move(480), move(300), release(300)},
       {},
       0,
       false},
  };
  for (const GestureCase& c : cases) {
    SCOPED_TRACE(c.what);
    // A new screen per case keeps fired rows, scroll position and a running fling from leaking
    // into the next one.
    ListScreen list;
    list.h.run_for(0.3);  // past the input guard
    list.scroll->set_scroll(c.start);
    list.h.step();
    play(list, c.steps);
    EXPECT_EQ(list.fired, c.fired);
    if (c.scroll >= 0) {
      EXPECT_EQ(list.scroll->scroll(), c.scroll);
    }
    EXPECT_EQ(list.scroll->flinging(), c.flinging);
    // The pointer is up after every gesture, so neither state may remain, even when a fling
    // follows.
    EXPECT_FALSE(list.scroll->pressing());
    EXPECT_FALSE(list.scroll->dragging());
    EXPECT_GE(list.scroll->scroll(), 0);
    EXPECT_LE(list.scroll->scroll(), 800);
  }
}

// Starts a fling by a flick upward: 60 units in one frame after the threshold.
void flick(ListScreen& list) {
  play(list, {press(440), move(430), move(370), release(370)});
  ASSERT_TRUE(list.scroll->flinging());
}

TEST(TouchScroll, AFlickIsClampedToTheGreatestSpeed) {
  ListScreen list;
  list.h.run_for(0.3);
  // 430 to 130 is 300 units in one frame, or 18000 units a second, so the release speed has to
  // come from the clamp.
  play(list, {press(440), move(430), move(130), release(130)});
  ASSERT_TRUE(list.scroll->flinging());
  // One frame of decay has run since the release.
  EXPECT_NEAR(list.scroll->velocity(), TouchScroll::MAX_FLING * std::exp(-2.4 / 60.0), 1e-6);
}

TEST(TouchScroll, AFlingDecaysAndStopsBelowTwelveUnitsASecond) {
  ListScreen list;
  list.h.run_for(0.3);
  TouchScroll& s = *list.scroll;
  // A steady drag of 10 units a frame, 600 units a second, let go while moving.
  std::vector<Step> drag{press(440), move(430)};
  // The moves end at 370 and the release is at 360, another 10 units on, so the speed is still
  // steady in the frame of the lift.
  for (int i = 1; i <= 6; ++i) drag.push_back(move(430.0f - 10.0f * static_cast<float>(i)));
  drag.push_back(release(360));
  play(list, drag);
  ASSERT_TRUE(s.flinging());
  EXPECT_NEAR(s.velocity(), 600.0 * std::exp(-2.4 / 60.0), 1e-3);
  const double start = s.exact_position();
  const double speed = s.velocity();
  double elapsed = 0;
  // The limit of 5 seconds keeps a fling that never stops from hanging the test.
  while (s.flinging() && elapsed < 5) {
    list.h.step();
    elapsed += test::ScreenHarness::FRAME;
    // The shown scroll is the rounded exact position, so fractions of a unit add up between frames
    // instead of being lost.
    EXPECT_EQ(s.scroll(), std::round(s.exact_position()));
  }
  // Speed falls as v * exp(-2.4 t), so it reaches 12 after ln(v / 12) / 2.4 seconds. From about
  // 576.5 that is 1.61 s, or 97 whole frames.
  EXPECT_NEAR(elapsed, std::log(speed / 12.0) / 2.4, 0.03);
  // Each frame moves on at the speed it starts with, then slows: the travel is a geometric sum,
  // a little over the continuous (v - 12) / 2.4.
  const double dt = test::ScreenHarness::FRAME;
  const double r = std::exp(-2.4 * dt);
  const double frames = std::round(elapsed / dt);
  // This sums speed * dt * (1 + r + r^2 + ...) over the counted frames. It gives about 240 units
  // against 235 for the continuous formula, inside the tolerance of 7.35. Together with the 70
  // units of the drag it stays well short of 800, so the end of the list cannot cut the fling
  // short.
  const double travel = speed * dt * (1.0 - std::pow(r, frames)) / (1.0 - r);
  EXPECT_NEAR(s.exact_position() - start, travel, 1e-6);
  EXPECT_NEAR(travel, (speed - 12.0) / 2.4, 0.03 * 245);
  EXPECT_LT(std::abs(s.velocity()), TouchScroll::STOP_SPEED);
}

TEST(TouchScroll, AFlingStopsAtTheEnd) {
  ListScreen list;
  list.h.run_for(0.3);
  TouchScroll& s = *list.scroll;
  s.set_scroll(600);
  list.h.step();
  play(list, {press(440), move(430), move(330), release(330)});
  ASSERT_TRUE(s.flinging());
  // The drag brings the list from 600 to 700; this makes sure the fling has not reached the end
  // yet, so that the loop below sees it arrive.
  ASSERT_LT(s.exact_position(), 800);
  for (int frame = 0; frame < 120 && s.flinging(); ++frame) list.h.step();
  EXPECT_FALSE(s.flinging());
  EXPECT_EQ(s.scroll(), 800);
  // The exact position is held as well, so no overshoot stays hidden behind the rounded value.
  EXPECT_EQ(s.exact_position(), 800);
}

TEST(TouchScroll, ScrollingFromCodeStopsAFling) {
  ListScreen list;
  list.h.run_for(0.3);
  flick(list);
  list.h.run_for(0.1);
  // The flick has already scrolled past 60, so 20 lies against its direction, and a fling that
  // kept running would move the list off it.
  list.scroll->set_scroll(20);  // the scroll check, the wheel or the bar
  list.h.step();
  EXPECT_FALSE(list.scroll->flinging());
  EXPECT_EQ(list.scroll->scroll(), 20);
}

TEST(TouchScroll, APressDuringAFlingStopsItAndMayBeATap) {
  ListScreen list;
  list.h.run_for(0.3);
  flick(list);
  list.h.run_for(0.1);
  // Read before the press: the frame that handles the press must not add another bit of fling
  // movement.
  const float held = list.scroll->scroll();
  list.h.press({180, 250});
  list.h.step();
  EXPECT_FALSE(list.scroll->flinging());
  EXPECT_EQ(list.scroll->scroll(), held);
  list.h.release({180, 250});
  list.h.step();
  // The row under the finger depends on where the fling was stopped. With held at 120, for
  // example, (190 + 120) / 60 is 5.17, which is cut to row 5.
  const int row = static_cast<int>((250 - LIST_TOP + held) / ROW_H);
  EXPECT_EQ(list.fired, std::vector<int>{row});
}

TEST(TouchScroll, APressElsewhereLetsTheFlingGoOn) {
  ListScreen list;
  list.h.run_for(0.3);
  flick(list);
  // The list covers y 60 to 460, so a tap at 560 falls below it.
  list.h.tap({180, 560});
  EXPECT_TRUE(list.scroll->flinging());
}

TEST(TouchScroll, TheInputGuardDoesNotHideADrag) {
  // The drag still scrolls by 290 - 250 = 40 while the guard is up, but no button may fire.
  ListScreen list;  // the guard is still up
  play(list, {press(300), move(290), move(250), wait(0.1), release(250)});
  EXPECT_EQ(list.scroll->scroll(), 40);
  EXPECT_TRUE(list.fired.empty());
}

TEST(TouchScroll, AHiddenListIgnoresThePointer) {
  ListScreen list;
  list.h.run_for(0.3);
  list.scroll->hide();
  // The same movement scrolls a visible list, so a scroll of 0 shows that the hidden one did not
  // follow it.
  play(list, {press(300), move(290), move(250), release(250)});
  EXPECT_EQ(list.scroll->scroll(), 0);
  EXPECT_FALSE(list.scroll->pressing());
}

TEST(TouchScroll, AScaledWindowKeepsCanvasUnits) {
  test::HarnessOptions options;
  // The window is twice 360 x 640 in both directions, yet the same gesture must still give 40, not
  // a value scaled by the window.
  options.window = {720, 1280};
  ListScreen list(options);
  list.h.run_for(0.3);
  play(list, {press(300), move(290), move(250), wait(0.1), release(250)});
  EXPECT_EQ(list.scroll->scroll(), 40);
}

}  // namespace
}  // namespace drovik
