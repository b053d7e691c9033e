/*
 * Checks one-shot and repeating timers by handing the scheduler absolute game and real times
 * instead of waiting. A timer is bound to an owner's token and fires in the first pass whose time
 * has reached its mark, unless it was cancelled or its owner ended. The fixture resets the shared
 * scheduler around each test, so clocks and timers start from nothing.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/anim/scheduler.hpp"

namespace drovik::anim {
namespace {

class TimerTest : public ::testing::Test {
 protected:
  void SetUp() override { reset_scheduler(); }
  void TearDown() override { reset_scheduler(); }
  core::Lifetime life;
};

TEST_F(TimerTest, OneShotFiresOnceWhenDue) {
  int fired = 0;
  auto handle = after(life.token(), 0.5, [&] { ++fired; });
  EXPECT_TRUE(handle.active());
  // The arguments are points in time, not steps. A mark counts as reached when the time equals it,
  // so 0.49 is early and 0.5 is due.
  scheduler().fire_due_timers(0.49, 0.49);
  EXPECT_EQ(fired, 0);
  scheduler().fire_due_timers(0.5, 0.5);
  EXPECT_EQ(fired, 1);
  scheduler().fire_due_timers(5.0, 5.0);
  EXPECT_EQ(fired, 1);
  EXPECT_FALSE(handle.active());
  EXPECT_EQ(scheduler().timer_count(), 0u);
}

TEST_F(TimerTest, AMarkReachedBySummedFrameTimesIsDue) {
  int fired = 0;
  every(life.token(), 0.25, [&] { ++fired; });
  double now = 0.0;
  int frames = 0;
  while (fired == 0) {
    // Adding 1/60 fifteen times need not give exactly 0.25. The timer must accept a sum that falls
    // a hair short, or it would fire at frame 16.
    now += 1.0 / 60.0;
    ++frames;
    scheduler().fire_due_timers(now, now);
  }
  EXPECT_EQ(frames, 15);
  while (fired == 1) {
    now += 1.0 / 60.0;
    ++frames;
    scheduler().fire_due_timers(now, now);
  }
  EXPECT_EQ(frames, 30);
}

TEST_F(TimerTest, RepeatingFiresEachIntervalAndSkipsMissedTicks) {
  std::vector<double> at;
  auto handle = every(life.token(), 1.0, [&] { at.push_back(scheduler().game_now()); });
  for (double t : {0.5, 1.0, 1.5, 2.0, 2.9, 3.0}) scheduler().fire_due_timers(t, t);
  EXPECT_EQ(at, (std::vector<double>{1.0, 2.0, 3.0}));
  // A stall of several intervals fires once, then keeps the rhythm from there.
  scheduler().fire_due_timers(7.5, 7.5);
  scheduler().fire_due_timers(8.0, 8.0);
  scheduler().fire_due_timers(8.5, 8.5);
  EXPECT_EQ(at, (std::vector<double>{1.0, 2.0, 3.0, 7.5, 8.5}));
  handle.cancel();
  scheduler().fire_due_timers(20, 20);
  EXPECT_EQ(at.size(), 5u);
}

TEST_F(TimerTest, RealTimeTimersRunOnWhileGameTimeIsPaused) {
  std::vector<std::string> fired;
  after(
      life.token(), 0.25, [&] { fired.push_back("real"); }, true);
  after(life.token(), 0.25, [&] { fired.push_back("game"); });
  // Paused: game time stands at 0 while real time moves on.
  for (int frame = 1; frame <= 30; ++frame) scheduler().fire_due_timers(0.0, frame / 60.0);
  EXPECT_EQ(fired, (std::vector<std::string>{"real"}));
  // Game time reaches its own 0.25 only now, although real time is long past it.
  scheduler().fire_due_timers(0.25, 1.0);
  EXPECT_EQ(fired, (std::vector<std::string>{"real", "game"}));
}

TEST_F(TimerTest, OwnerEndedOrCancelledNeverFires) {
  core::Lifetime owner;
  int fired = 0;
  after(owner.token(), 0.1, [&] { ++fired; });
  every(owner.token(), 0.1, [&] { ++fired; });
  auto cancelled = after(life.token(), 0.1, [&] { ++fired; });
  cancelled.cancel();
  owner.end();
  scheduler().fire_due_timers(1.0, 1.0);
  EXPECT_EQ(fired, 0);
  // Timers that may no longer fire are also removed, so they do not pile up.
  EXPECT_EQ(scheduler().timer_count(), 0u);
}

TEST_F(TimerTest, DueTimersFireEarliestFirstAndNewOnesWaitForTheNextPass) {
  std::vector<std::string> order;
  after(life.token(), 0.3, [&] { order.push_back("0.3"); });
  after(life.token(), 0.1, [&] {
    order.push_back("0.1");
    // Due at once, but it was not there when this pass began.
    after(life.token(), 0.0, [&] { order.push_back("new"); });
  });
  after(life.token(), 0.2, [&] { order.push_back("0.2"); });
  scheduler().fire_due_timers(1.0, 1.0);
  EXPECT_EQ(order, (std::vector<std::string>{"0.1", "0.2", "0.3"}));
  // The same time is enough: the new timer had no delay and was only held back for one pass.
  scheduler().fire_due_timers(1.0, 1.0);
  EXPECT_EQ(order.back(), "new");
}

TEST_F(TimerTest, ATimerMayCancelAnotherDueInTheSamePass) {
  int second = 0;
  // Declared first and captured by reference, because the first timer is created before the handle
  // it cancels has been assigned. Both are due in one pass, so the cancel must still count after
  // the pass has begun.
  TimerHandle later;
  after(life.token(), 0.1, [&] { later.cancel(); });
  later = after(life.token(), 0.2, [&] { ++second; });
  scheduler().fire_due_timers(1.0, 1.0);
  EXPECT_EQ(second, 0);
}

}  // namespace
}  // namespace drovik::anim
