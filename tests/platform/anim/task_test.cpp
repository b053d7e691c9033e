/*
 * Exercises coroutine tasks that a shared scheduler drives and that are bound to the lifetime of
 * an owner. A task does nothing until it is spawned, then runs to its first suspension and goes on
 * when its timer, frame, callback, signal or tween resumes it. The tests write to a log from
 * inside the task bodies and compare it after moving time on by hand, so order and timing are
 * exact. Several of them also watch when the coroutine frame is destroyed, because an ended owner
 * drops a task only when it would next resume, whereas resetting the scheduler destroys it at
 * once.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "platform/anim/anim.hpp"

namespace drovik::anim {
namespace {

// Sets a flag when destroyed: shows that a frame holding it was destroyed.
struct DestroyFlag {
  bool* flag;
  explicit DestroyFlag(bool* f) : flag(f) {}
  // A copy would set the flag when it was destroyed itself, while the frame was still alive.
  DestroyFlag(const DestroyFlag&) = delete;
  ~DestroyFlag() { *flag = true; }
};

class TaskTest : public ::testing::Test {
 protected:
  // The scheduler is shared between tests, so each starts from an empty one. The reset in TearDown
  // comes before the fixture's members are destroyed, so tasks that still wait are gone before the
  // log they refer to.
  void SetUp() override { reset_scheduler(); }
  void TearDown() override { reset_scheduler(); }
  static void frames(int count, double dt = 0.1) {
    for (int i = 0; i < count; ++i) scheduler().run_frame(dt);
  }
  std::vector<std::string> log;
  core::Lifetime life;
};

TEST_F(TaskTest, StartsAtSpawnAndWaitsForGameTime) {
  // The log is passed as a parameter, not captured. Parameters are kept in the coroutine frame,
  // while captures live in the lambda object, which would have to outlive the task.
  auto body = [](std::vector<std::string>& out) -> Task<> {
    out.push_back("start");
    co_await wait(0.25);
    out.push_back("after wait");
    co_await next_frame();
    out.push_back("next frame");
  };
  Task<> task = body(log);
  EXPECT_TRUE(log.empty());  // lazy until spawned
  spawn(life.token(), std::move(task));
  EXPECT_EQ(log, (std::vector<std::string>{"start"}));
  frames(2);  // 0.2 s
  EXPECT_EQ(log.size(), 1u);
  frames(1);  // 0.3 s
  EXPECT_EQ(log.size(), 2u);
  // The task began to wait for the next frame during the third frame, so it resumes in the fourth.
  frames(1);
  EXPECT_EQ(log.back(), "next frame");
  EXPECT_EQ(scheduler().task_count(), 0u);  // its frame is gone once it ended
}

TEST_F(TaskTest, RealTimeWaitRunsWhilePaused) {
  auto body = [](std::vector<std::string>& out) -> Task<> {
    co_await wait(0.25, true);
    out.push_back("real");
  };
  spawn(life.token(), body(log));
  // Game time stays at 0 while real time climbs to 0.33 s; the wait of 0.25 s is over at frame 15.
  for (int frame = 1; frame <= 20; ++frame) scheduler().fire_due_timers(0.0, frame / 60.0);
  EXPECT_EQ(log, (std::vector<std::string>{"real"}));
}

TEST_F(TaskTest, NextFrameMeansALaterFrameEvenWhenAskedEarlyInAFrame) {
  auto body = [](std::vector<std::string>& out) -> Task<> {
    co_await next_frame();
    out.push_back("resumed");
  };
  scheduler().run_frame(0.1);
  // As if a network reply started it before this frame's resume step.
  spawn(life.token(), body(log));
  // The steps of a frame are called one by one, so that the task starts waiting before
  // resume_next_frame_waiters. That call must pass over it, and the full frame afterwards resumes
  // it.
  scheduler().fire_due_timers(0.2, 0.2);
  scheduler().resume_next_frame_waiters();
  scheduler().step_tweens(0.1);
  EXPECT_TRUE(log.empty());
  scheduler().run_frame(0.1);
  EXPECT_EQ(log.size(), 1u);
}

TEST_F(TaskTest, BoundTaskIsDroppedAtItsNextResumptionOnceTheOwnerEnds) {
  struct Case {
    const char* name;
    std::function<Task<>(std::vector<std::string>&, bool*)> body;
  };
  const Case cases[] = {
      {"wait",
       [](std::vector<std::string>& out, bool* destroyed) -> Task<> {
         DestroyFlag flag(destroyed);
         co_await wait(0.5);
         out.push_back("ran on");
       }},
      {"next frame",
       [](std::vector<std::string>& out, bool* destroyed) -> Task<> {
         DestroyFlag flag(destroyed);
         co_await next_frame();
         out.push_back("ran on");
       }},
      {"awaited task",
       [](std::vector<std::string>& out, bool* destroyed) -> Task<> {
         DestroyFlag flag(destroyed);
         // The inner task waits on behalf of the outer one. Its flag is a local of the outer
         // frame, which still exists when the inner frame is destroyed.
         auto inner = [](bool* inner_destroyed) -> Task<int> {
           DestroyFlag inner_flag(inner_destroyed);
           co_await wait(0.5);
           co_return 1;
         };
         bool inner_destroyed = false;
         co_await inner(&inner_destroyed);
         out.push_back("ran on");
       }},
  };
  for (const auto& c : cases) {
    reset_scheduler();
    log.clear();
    bool destroyed = false;
    auto owner = std::make_unique<core::Lifetime>();
    spawn(owner->token(), c.body(log, &destroyed));
    // The awaited case gives 1 too: a task and the one it awaits count as a single task.
    EXPECT_EQ(scheduler().task_count(), 1u) << c.name;
    // All three cases still wait after this frame. The timers need 0.5 s, and a task that asked
    // for the next frame before the resume step sits that step out.
    frames(1);
    owner.reset();  // the control is freed while its task waits
    EXPECT_FALSE(destroyed) << c.name << ": dropped lazily, at the resumption point";
    // Brings the time to 1.1 s, past the 0.5 s waits, so every case reaches its resumption point
    // and is dropped there.
    frames(10);
    EXPECT_TRUE(log.empty()) << c.name;
    EXPECT_TRUE(destroyed) << c.name;
    EXPECT_EQ(scheduler().task_count(), 0u) << c.name;
  }
}

TEST_F(TaskTest, SpawnWithAnEndedOwnerNeverRuns) {
  // The argument lives in the frame: its count shows whether the frame still exists.
  auto held = std::make_shared<int>(0);
  auto body = [](std::vector<std::string>& out, std::shared_ptr<int>) -> Task<> {
    out.push_back("ran");
    co_return;
  };
  core::Lifetime owner;
  owner.end();
  // The call makes a frame that holds a second reference to the counter. A count of 1 afterwards
  // means spawn destroyed that frame without running it.
  spawn(owner.token(), body(log, held));
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(held.use_count(), 1);
  EXPECT_EQ(scheduler().task_count(), 0u);
}

TEST_F(TaskTest, AwaitingATaskRunsItToItsEndAndTakesItsResult) {
  auto inner = [](std::vector<std::string>& out, int n) -> Task<int> {
    out.push_back("inner start");
    co_await wait(0.2);
    out.push_back("inner end");
    co_return n * 2;
  };
  // The inner lambda is captured by reference, so both lambdas have to stay in scope until the
  // task has ended, which they do here.
  auto outer = [&inner](std::vector<std::string>& out) -> Task<> {
    const int first = co_await inner(out, 3);
    // Making the task does not start it; its "inner start" is logged once it is awaited on the
    // next line.
    Task<int> kept = inner(out, 5);
    const int second = co_await kept;  // awaiting a named task works the same
    out.push_back("outer " + std::to_string(first + second));
  };
  spawn(life.token(), outer(log));
  // Two waits of 0.2 s one after the other fit into these 0.5 s. The results 3 * 2 and 5 * 2 add
  // up to 16.
  frames(5);
  EXPECT_EQ(log, (std::vector<std::string>{"inner start", "inner end", "inner start", "inner end",
                                           "outer 16"}));
}

TEST_F(TaskTest, AwaitedTaskThatEndsTheOwnerStopsTheAwaiterFromRunningOn) {
  core::Lifetime owner;
  auto inner = [](core::Lifetime& to_end) -> Task<> {
    to_end.end();  // e.g. the screen asked to be freed
    co_return;
  };
  auto outer = [&inner](core::Lifetime& to_end, std::vector<std::string>& out) -> Task<> {
    co_await wait(0.1);
    // The inner task ends without suspending, so there is no timer or frame between the end of the
    // owner and the return to this line. The owner has to be checked on the way back as well.
    co_await inner(to_end);
    out.push_back("ran on");
  };
  spawn(owner.token(), outer(owner, log));
  frames(3);
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(scheduler().task_count(), 0u);
}

TEST_F(TaskTest, FromCallbackResumesWithTheFirstAnswer) {
  std::function<void(int)> pending;
  auto body = [](std::function<void(int)>& slot, std::vector<std::string>& out) -> Task<> {
    // The starter only stores the callback, so the task suspends and the test decides when the
    // answer comes.
    const int value = co_await from_callback<int>(
        [&slot](std::function<void(int)> done) { slot = std::move(done); });
    out.push_back("got " + std::to_string(value));
  };
  spawn(life.token(), body(pending, log));
  EXPECT_TRUE(log.empty());
  ASSERT_TRUE(pending);
  // The call resumes the task at once, and the log is complete without running a frame.
  pending(7);
  pending(8);  // a second answer is ignored
  EXPECT_EQ(log, (std::vector<std::string>{"got 7"}));
}

TEST_F(TaskTest, FromCallbackAnsweredAtOnceGoesOnWithoutSuspending) {
  // Both answers arrive inside the starter, before the task could suspend, so the result has to be
  // kept for the await to pick up. The void form has no value to keep.
  auto body = [](std::vector<std::string>& out) -> Task<> {
    std::string text = co_await from_callback<std::string>(
        [](std::function<void(std::string)> done) { done("now"); });
    co_await from_callback<void>([](std::function<void()> done) { done(); });
    out.push_back(text);
  };
  spawn(life.token(), body(log));
  EXPECT_EQ(log, (std::vector<std::string>{"now"}));
}

TEST_F(TaskTest, FromCallbackFiringAfterTheTaskDiedIsHarmless) {
  std::function<void(std::string)> pending;
  auto body = [](std::function<void(std::string)>& slot, std::vector<std::string>& out) -> Task<> {
    out.push_back(co_await from_callback<std::string>(
        [&slot](std::function<void(std::string)> done) { slot = std::move(done); }));
  };
  {
    // This owner ends with the block while the task is still waiting for its callback.
    core::Lifetime owner;
    spawn(owner.token(), body(pending, log));
  }
  pending("late");  // the chain is dropped here, at its resumption
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(scheduler().task_count(), 0u);
  reset_scheduler();
  // The second task writes its own callback into the same slot, so the first is moved out
  // beforehand. Both are called below after their frames are gone, one dropped through its owner
  // and one by the reset.
  auto again = std::move(pending);
  spawn(life.token(), body(pending, log));
  reset_scheduler();  // frame destroyed by the shutdown
  again("later still");
  pending("and after the shutdown");
  EXPECT_TRUE(log.empty());
}

TEST_F(TaskTest, WaitSignalGivesTheArguments) {
  core::Signal<> ping;
  core::Signal<int> one;
  core::Signal<int, std::string> two;
  // This body captures the signals by reference, so it must stay in scope while the task runs; the
  // task ends before the test does.
  auto body = [&](std::vector<std::string>& out) -> Task<> {
    co_await wait_signal(ping);
    const int n = co_await wait_signal(one);
    auto [k, text] = co_await wait_signal(two);
    out.push_back(std::to_string(n) + " " + std::to_string(k) + " " + text);
  };
  spawn(life.token(), body(log));
  // A signal does not store what it emits: this 0 is lost, and the later 4 is the value the task
  // receives.
  one.emit(0);  // not waited for yet
  ping.emit();
  // Emitting resumes the task straight away, so it is already waiting for the next signal when
  // that one is emitted on the following line.
  one.emit(4);
  two.emit(5, "five");
  two.emit(6, "six");
  EXPECT_EQ(log, (std::vector<std::string>{"4 5 five"}));
  // A wait takes its connection away once it is answered, which is also why the second emit of two
  // goes unheard.
  EXPECT_EQ(one.connection_count(), 0u);
  EXPECT_EQ(two.connection_count(), 0u);
}

TEST_F(TaskTest, WaitTweenResumesWhenTheTweenStops) {
  auto made = tween(life.token());
  made->pause(0.3);
  auto killed = tween(life.token());
  killed->pause(10);
  // The tweens are passed as shared pointers by value, so the coroutine frame keeps them alive
  // while it waits.
  auto body = [](std::shared_ptr<Tween> a, std::shared_ptr<Tween> b,
                 std::vector<std::string>& out) -> Task<> {
    co_await wait_tween(a);
    out.push_back("finished");
    co_await wait_tween(b);
    out.push_back("killed");
    co_await wait_tween(a);  // already stopped: goes on at once
    out.push_back("again");
  };
  spawn(life.token(), body(made, killed, log));
  frames(2);
  EXPECT_TRUE(log.empty());
  frames(1);
  EXPECT_EQ(log, (std::vector<std::string>{"finished"}));
  // Killing a tween wakes the waiting task inside this call, without another frame.
  killed->kill();
  EXPECT_EQ(log, (std::vector<std::string>{"finished", "killed", "again"}));
}

TEST_F(TaskTest, ShutdownDestroysSuspendedFrames) {
  bool destroyed_wait = false;
  bool destroyed_signal = false;
  core::Signal<> never;
  auto waits = [](bool* flag) -> Task<> {
    DestroyFlag destroy(flag);
    co_await wait(100);
  };
  auto listens = [](bool* flag, core::Signal<>& signal) -> Task<> {
    DestroyFlag destroy(flag);
    co_await wait_signal(signal);
  };
  // The owner never ends here, so the reset alone can destroy these frames.
  spawn(core::forever(), waits(&destroyed_wait));
  spawn(core::forever(), listens(&destroyed_signal, never));
  EXPECT_EQ(scheduler().task_count(), 2u);
  reset_scheduler();
  EXPECT_TRUE(destroyed_wait);
  EXPECT_TRUE(destroyed_signal);
  never.emit();  // the listener went with the frame
  EXPECT_EQ(never.connection_count(), 0u);
}

TEST_F(TaskTest, ManyTasksKeepTheirOwnOrderAndTime) {
  std::vector<int> order;
  auto body = [](std::vector<int>& out, int id, double delay) -> Task<> {
    co_await wait(delay);
    out.push_back(id);
  };
  spawn(life.token(), body(order, 1, 0.3));
  spawn(life.token(), body(order, 2, 0.1));
  spawn(life.token(), body(order, 3, 0.2));
  // One pass makes all three due together. They resume by due time, 0.1, 0.2 and 0.3, not in the
  // order they were spawned.
  scheduler().fire_due_timers(1.0, 1.0);
  EXPECT_EQ(order, (std::vector<int>{2, 3, 1}));
}

}  // namespace
}  // namespace drovik::anim
