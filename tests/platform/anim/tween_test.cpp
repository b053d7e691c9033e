/*
 * Feeds tweens hand-picked slices of time and checks when setters, callbacks and the finished and
 * ended signals fire. Some tests advance one tween directly with step; others let the shared
 * scheduler do it through run_frame, so the fixture resets that scheduler around each test. A
 * tween is tied to a lifetime token, and ending that lifetime stops it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/anim/scheduler.hpp"
#include "platform/anim/tween.hpp"

namespace drovik::anim {
namespace {

class TweenTest : public ::testing::Test {
 protected:
  void SetUp() override { reset_scheduler(); }
  void TearDown() override { reset_scheduler(); }

  // Runs frames of dt until `seconds` have passed (rounded to whole frames).
  static void run(double seconds, double dt) {
    // Adding 0.5 before the cast rounds to the nearest frame: 0.3 / 0.1 comes out just under 3 in
    // floating point and would otherwise be cut to 2.
    const int frames = static_cast<int>(seconds / dt + 0.5);
    for (int i = 0; i < frames; ++i) scheduler().run_frame(dt);
  }

  core::Lifetime life;
};

TEST_F(TweenTest, SequenceCarriesLeftoverTimeIntoTheNextStep) {
  // -1 lies outside both value ranges, so it shows that a setter has not been called.
  double a = -1;
  double b = -1;
  auto tw = tween(life.token());
  tw->property([&](double v) { a = v; }, 0, 10, 1.0)
      .property([&](double v) { b = v; }, 100, 200, 0.5);
  EXPECT_DOUBLE_EQ(tw->total_duration(), 1.5);

  tw->step(0.25);
  EXPECT_DOUBLE_EQ(a, 2.5);
  EXPECT_EQ(b, -1);  // the second step has not started
  // 1.25 s have passed in all. The first step used 1.0, and the remaining 0.25 is half of the
  // second step's 0.5 s, hence 100 + 100 * 0.5 = 150.
  tw->step(1.0);     // 0.25 past the end of the first step
  EXPECT_DOUBLE_EQ(a, 10);
  EXPECT_DOUBLE_EQ(b, 150);
  EXPECT_TRUE(tw->running());
  tw->step(0.25);
  EXPECT_DOUBLE_EQ(b, 200);
  EXPECT_FALSE(tw->running());
}

TEST_F(TweenTest, ParallelGroupWithDelaysEndsWithItsLongestMember) {
  // Like cards dealt one after another: each moves 0.3 s, starting 0.04 s after the previous.
  std::vector<double> values(3, -1.0);
  std::vector<std::string> log;
  auto tw = tween(life.token());
  for (int i = 0; i < 3; ++i) {
    // Joins the next step to the group; the first member has nothing to join. The members end at
    // 0.30, 0.34 and 0.38 s.
    if (i > 0) tw->parallel();
    tw->property([&values, i](double v) { values[i] = v; }, 0, 1, 0.3).delay(0.04 * i);
  }
  // Added without parallel(), so it waits for the whole group and not just for the last member
  // added.
  tw->callback([&] { log.push_back("after"); });
  tw->finished.connect([&] { log.push_back("finished"); });
  EXPECT_NEAR(tw->total_duration(), 0.38, 1e-12);

  tw->step(0.02);
  EXPECT_NEAR(values[0], 0.02 / 0.3, 1e-12);
  EXPECT_EQ(values[1], -1.0);  // still in its delay
  tw->step(0.04);
  EXPECT_NEAR(values[1], 0.02 / 0.3, 1e-12);
  EXPECT_EQ(values[2], -1.0);
  tw->step(0.30);  // 0.36: the first two ended, the last has 0.02 to go
  EXPECT_EQ(values[0], 1.0);
  EXPECT_EQ(values[1], 1.0);
  EXPECT_LT(values[2], 1.0);
  EXPECT_TRUE(log.empty());
  tw->step(0.02);
  EXPECT_EQ(values[2], 1.0);
  EXPECT_EQ(log, (std::vector<std::string>{"after", "finished"}));
}

TEST_F(TweenTest, BannerShapedSequenceLastsItsParts) {
  // Fade in 0.1 s while scaling 0.18 s with back-out, hold 0.6 s, fade out 0.15 s, remove.
  double alpha = 0;
  double scale = 1.6;
  // Keeps the lowest scale seen, because the final 1.0 alone would not reveal the undershoot.
  double peak_scale_below_one = 1.6;
  int removed_at_frame = -1;
  const double dt = 1.0 / 60.0;
  auto tw = tween(life.token());
  tw->property([&](double v) { alpha = v; }, 0, 1, 0.1)
      .parallel()
      .property(
          [&](double v) {
            scale = v;
            peak_scale_below_one = std::min(peak_scale_below_one, v);
          },
          1.6, 1.0, 0.18, Ease::BACK_OUT)
      .pause(0.6)
      .property([&](double v) { alpha = v; }, 1, 0, 0.15)
      .callback([&] { removed_at_frame = static_cast<int>(scheduler().frame_count()); });
  // The longer of the parallel parts counts: 0.18 + 0.6 + 0.15 = 0.93.
  EXPECT_NEAR(tw->total_duration(), 0.93, 1e-12);
  run(1.0, dt);
  EXPECT_EQ(alpha, 0.0);
  EXPECT_EQ(scale, 1.0);
  EXPECT_LT(peak_scale_below_one, 1.0);  // back-out undershoots a shrink before settling
  // 0.93 s is frame 55.8: the removal runs in frame index 55 (the 56th frame).
  EXPECT_EQ(removed_at_frame, 55);
  EXPECT_EQ(scheduler().tween_count(), 0u);
}

TEST_F(TweenTest, KillAndOwnerEndStopWithoutFinishing) {
  struct Case {
    const char* name;
    bool kill;  // else the owner ends
  };
  for (const Case c : {Case{"kill", true}, Case{"owner ended", false}}) {
    // Both cases share one fixture, so SetUp does not run between them and the reset is done by
    // hand.
    reset_scheduler();
    core::Lifetime owner;
    int calls = 0;
    int finished = 0;
    int ended = 0;
    auto tw = tween(owner.token());
    tw->property([&](double) { ++calls; }, 0, 1, 1.0);
    // finished reports only a natural end, while ended also fires when the tween is killed or
    // loses its owner.
    tw->finished.connect([&] { ++finished; });
    tw->ended.connect([&] { ++ended; });
    scheduler().run_frame(0.1);
    EXPECT_EQ(calls, 1) << c.name;
    if (c.kill) {
      tw->kill();
    } else {
      owner.end();
    }
    // Twenty more frames, twice the tween's length, would complete it if it were still active.
    run(2.0, 0.1);
    EXPECT_EQ(calls, 1) << c.name;
    EXPECT_EQ(finished, 0) << c.name;
    EXPECT_EQ(ended, 1) << c.name;
    EXPECT_FALSE(tw->running()) << c.name;
    EXPECT_EQ(scheduler().tween_count(), 0u) << c.name;
  }
}

TEST_F(TweenTest, CallbackThatEndsTheOwnerStopsTheRest) {
  core::Lifetime owner;
  double value = -1;
  auto tw = tween(owner.token());
  tw->callback([&] { owner.end(); }).property([&](double v) { value = v; }, 0, 1, 0.1);
  // One frame long enough for both steps: the property stays untouched only if the tween notices
  // the ended owner before going on to its next step.
  scheduler().run_frame(0.5);
  EXPECT_EQ(value, -1);
  EXPECT_FALSE(tw->running());
}

TEST_F(TweenTest, ZeroLengthStepsAndEmptyTweensFinishAtOnce) {
  double value = -1;
  int finished = 0;
  auto tw = tween(life.token());
  tw->property([&](double v) { value = v; }, 0, 5, 0.0);
  tw->finished.connect([&] { ++finished; });
  auto empty = tween(life.token());
  empty->finished.connect([&] { ++finished; });
  // Even a frame of no time must finish both: a zero-length step jumps to its end value, and a
  // tween without steps has nothing to wait for.
  scheduler().run_frame(0.0);
  EXPECT_EQ(value, 5);
  EXPECT_EQ(finished, 2);
}

TEST_F(TweenTest, ListenerMayDropTheLastReference) {
  int finished = 0;
  {
    // The only handle in the test goes away with this scope, so the tween has to be kept alive
    // elsewhere until it finishes.
    auto tw = tween(life.token());
    tw->pause(0.1);
    tw->finished.connect([&] { ++finished; });
  }
  run(0.3, 0.1);
  EXPECT_EQ(finished, 1);
}

}  // namespace
}  // namespace drovik::anim
