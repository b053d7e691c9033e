#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/anim/task.hpp"
#include "platform/anim/timer.hpp"
#include "platform/anim/tween.hpp"
#include "platform/core/lifetime.hpp"

namespace drovik::anim {

// Runs the detached tasks, timers and tweens. The frame loop calls, each frame and in this order:
// fire_due_timers, resume_next_frame_waiters, (per-frame callbacks), step_tweens. Everything on
// one thread.
class Scheduler {
 public:
  Scheduler() = default;
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;
  // Destroys the frames of tasks still suspended; drops timers and tweens.
  ~Scheduler();

  // Game time stands still while the app is paused; real time never does.
  void fire_due_timers(double game_now, double real_now);
  // Resumes the tasks that asked for the next frame during an earlier frame.
  void resume_next_frame_waiters();
  // Advances every tween by dt seconds, then ends the frame (the frame count goes up by one).
  void step_tweens(double dt);
  // All three steps with both clocks moved on by dt: for tests and tools without a window.
  void run_frame(double dt);

  std::uint64_t frame_count() const { return _frame; }
  double game_now() const { return _game_now; }
  double real_now() const { return _real_now; }

  // Starts the task now, bound to `owner`: once the owner has ended, the task is dropped at its
  // next resumption (its frames destroyed, never resumed). The result, if any, is discarded.
  template <class T>
  void spawn(core::LifeToken owner, Task<T> task) {
    auto frame = task.release();
    if (!frame) return;
    detail::Root* root = add_root(std::move(owner), frame);
    if (!root) return;
    frame.promise().root = root;
    frame.resume();  // runs to its first suspension; may finish (and be destroyed) at once
  }

  // Calls `action` once after `seconds`, unless the owner ended first.
  TimerHandle after(core::LifeToken owner, double seconds, std::function<void()> action,
                    bool real_time = false);
  // Calls `action` every `interval` seconds (at most once a frame) until cancelled or the owner
  // ends.
  TimerHandle every(core::LifeToken owner, double interval, std::function<void()> action,
                    bool real_time = false);

  // A new running tween, stepped from the next step_tweens on.
  std::shared_ptr<Tween> tween(core::LifeToken owner);

  std::size_t task_count() const { return _roots.size(); }
  std::size_t timer_count() const;
  std::size_t tween_count() const { return _tweens.size(); }

  // Used by the awaitables: run `resume` in the first resume_next_frame_waiters of a later frame.
  void add_next_frame_waiter(std::function<void()> resume);

  // Used by the task chains (see task.hpp): destroys the chain's frames.
  void destroy_root(detail::Root* root);

 private:
  struct RootRecord : detail::Root {
    coro::coroutine_handle<> frame;
  };
  struct FrameWaiter {
    std::uint64_t frame = 0;
    std::function<void()> resume;
  };

  // Takes the frame over; nothing (and the frame destroyed) when the owner already ended.
  detail::Root* add_root(core::LifeToken owner, coro::coroutine_handle<> frame);
  TimerHandle add_timer(core::LifeToken owner, double first, double interval, bool repeating,
                        bool real_time, std::function<void()> action);

  std::unordered_map<detail::Root*, std::unique_ptr<RootRecord>> _roots;
  std::vector<std::shared_ptr<detail::TimerEntry>> _timers;
  std::vector<FrameWaiter> _frame_waiters;
  std::vector<std::shared_ptr<Tween>> _tweens;
  std::uint64_t _frame = 0;
  unsigned long long _timer_order = 0;
  double _game_now = 0.0;
  double _real_now = 0.0;
  bool _shutting_down = false;
};

// The program's scheduler, driven by the app's frame loop.
Scheduler& scheduler();
// Replaces it with a fresh one (tests): frames suspended in the old one are destroyed.
void reset_scheduler();

template <class T>
void spawn(core::LifeToken owner, Task<T> task) {
  scheduler().spawn(std::move(owner), std::move(task));
}
TimerHandle after(core::LifeToken owner, double seconds, std::function<void()> action,
                  bool real_time = false);
TimerHandle every(core::LifeToken owner, double interval, std::function<void()> action,
                  bool real_time = false);
std::shared_ptr<Tween> tween(core::LifeToken owner);

}  // namespace drovik::anim
