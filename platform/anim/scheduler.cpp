/*
 * Keeps the running task chains, timers and tweens and moves them on once per frame. Due timers
 * fire first, after both clocks are set; then tasks that began waiting in an earlier frame resume;
 * last the tweens advance and the frame count goes up. Each pass works on a copied or swapped-out
 * list, because the code it calls may add work of its own. A recorded chain ends through
 * destroy_root, whether it finished, lost its owner or is torn down with the scheduler.
 */
#include "platform/anim/scheduler.hpp"

#include <algorithm>
#include <utility>

namespace drovik::anim {

namespace detail {

// Uses the root's own scheduler, because during reset_scheduler the global one is already the
// replacement and doesn't know this chain.
void finish_root(Root* root) {
  root->scheduler->destroy_root(root);
}

void drop_root(Root* root) {
  root->scheduler->destroy_root(root);
}

void resume_checked(coro::coroutine_handle<> frame, const core::LifeToken& frame_alive,
                    Root* root) {
  // Must come first: the root record is freed along with its chain, so `root` may dangle once the
  // frame is gone.
  if (frame_alive.expired()) return;
  if (root && root->owner.expired()) {
    drop_root(root);
    return;
  }
  frame.resume();
}

}  // namespace detail

Scheduler::~Scheduler() {
  // Set before any frame is destroyed, so a destructor that spawns a task is refused by add_root
  // instead of prolonging the loop.
  _shutting_down = true;
  // Destroying a frame runs its locals' destructors, which may end other chains: take one at a
  // time.
  while (!_roots.empty()) destroy_root(_roots.begin()->first);
  _frame_waiters.clear();
  _timers.clear();
  _tweens.clear();
}

detail::Root* Scheduler::add_root(core::LifeToken owner, coro::coroutine_handle<> frame) {
  // The task has already released its frame, so a refused one must be destroyed here or leak. Null
  // tells spawn not to touch it.
  if (_shutting_down || owner.expired()) {
    frame.destroy();
    return nullptr;
  }
  auto record = std::make_unique<RootRecord>();
  record->owner = std::move(owner);
  record->scheduler = this;
  record->frame = frame;
  detail::Root* root = record.get();
  _roots.emplace(root, std::move(record));
  return root;
}

void Scheduler::destroy_root(detail::Root* root) {
  auto found = _roots.find(root);
  if (found == _roots.end()) return;
  // Leaves the map before the frame is destroyed, since destructors of the frame's locals may add
  // or destroy roots. A repeated call for this root then finds nothing and returns.
  std::unique_ptr<RootRecord> record = std::move(found->second);
  _roots.erase(found);
  record->frame.destroy();
}

void Scheduler::fire_due_timers(double game_now, double real_now) {
  _game_now = game_now;
  _real_now = real_now;
  // Frame times summed in floating point fall a hair short of exact marks (fifteen 1/60 s frames
  // make 0.24999999999999997 s), so a timer within this slack of its mark is due.
  constexpr double DUE_SLACK = 1e-9;
  auto clock_of = [this](const detail::TimerEntry& entry) {
    return (entry.real_time ? _real_now : _game_now) + DUE_SLACK;
  };
  // Only timers that exist now fire in this pass, each at most once, earliest first.
  std::vector<std::shared_ptr<detail::TimerEntry>> due;
  for (const auto& entry : _timers) {
    if (entry->active && !entry->owner.expired() && entry->due <= clock_of(*entry)) {
      due.push_back(entry);
    }
  }
  std::sort(due.begin(), due.end(), [](const auto& a, const auto& b) {
    return a->due != b->due ? a->due < b->due : a->order < b->order;
  });
  for (const auto& entry : due) {
    if (!entry->active || entry->owner.expired()) continue;
    if (entry->repeating) {
      const double now = clock_of(*entry);
      // Counting from the mark, not from now, avoids drift: with interval 1, a timer due at 1.0
      // and fired at 1.02 is next due at 2.0. Fired at 3.5 instead, 2.0 has already passed, so it
      // moves to about 4.5.
      entry->due += entry->interval;
      // After a long stall, skip the missed ticks rather than firing them in a burst.
      if (entry->due <= now) entry->due = now + entry->interval;
    } else {
      entry->active = false;
    }
    const auto action = entry->repeating ? entry->action : std::move(entry->action);
    if (action) action();
  }
  std::erase_if(_timers,
                [](const auto& entry) { return !entry->active || entry->owner.expired(); });
}

void Scheduler::resume_next_frame_waiters() {
  std::vector<FrameWaiter> pending;
  pending.swap(_frame_waiters);
  std::vector<FrameWaiter> later;
  std::vector<FrameWaiter> ready;
  // A waiter added by a timer earlier in this frame is held back: stamped 7 while _frame is 7, it
  // resumes in the next pass, when _frame is 8.
  for (auto& waiter : pending) {
    (waiter.frame < _frame ? ready : later).push_back(std::move(waiter));
  }
  for (auto& waiter : ready) waiter.resume();
  // Waiters added while resuming wait for the following frame.
  for (auto& waiter : _frame_waiters) later.push_back(std::move(waiter));
  _frame_waiters = std::move(later);
}

void Scheduler::step_tweens(double dt) {
  // Setters and callbacks may create tweens during the loop; the copy stays valid, and the new
  // ones get their first step next frame.
  const std::vector<std::shared_ptr<Tween>> current = _tweens;
  for (const auto& tween : current) tween->step(dt);
  std::erase_if(_tweens, [](const auto& tween) { return !tween->running(); });
  ++_frame;
}

void Scheduler::run_frame(double dt) {
  fire_due_timers(_game_now + dt, _real_now + dt);
  resume_next_frame_waiters();
  step_tweens(dt);
}

TimerHandle Scheduler::after(core::LifeToken owner, double seconds, std::function<void()> action,
                             bool real_time) {
  return add_timer(std::move(owner), std::max(seconds, 0.0), 0.0, false, real_time,
                   std::move(action));
}

TimerHandle Scheduler::every(core::LifeToken owner, double interval, std::function<void()> action,
                             bool real_time) {
  // An interval of 0 still fires at most once per pass, because due timers are collected before
  // any of them runs.
  interval = std::max(interval, 0.0);
  return add_timer(std::move(owner), interval, interval, true, real_time, std::move(action));
}

TimerHandle Scheduler::add_timer(core::LifeToken owner, double first, double interval,
                                 bool repeating, bool real_time, std::function<void()> action) {
  auto entry = std::make_shared<detail::TimerEntry>();
  // Counts from the clock values of the latest fire_due_timers, not from the moment of the call.
  entry->due = (real_time ? _real_now : _game_now) + first;
  entry->interval = interval;
  entry->repeating = repeating;
  entry->real_time = real_time;
  entry->order = _timer_order++;
  entry->owner = std::move(owner);
  entry->action = std::move(action);
  // An entry that isn't stored dies on return, so the caller's handle reports inactive.
  if (_shutting_down)
    entry->active = false;
  else
    _timers.push_back(entry);
  return TimerHandle(entry);
}

std::size_t Scheduler::timer_count() const {
  return static_cast<std::size_t>(std::count_if(_timers.begin(), _timers.end(), [](const auto& e) {
    return e->active && !e->owner.expired();
  }));
}

std::shared_ptr<Tween> Scheduler::tween(core::LifeToken owner) {
  auto made = std::make_shared<Tween>(std::move(owner));
  // Returned killed rather than null, so callers can still chain steps, which will not play.
  if (_shutting_down)
    made->kill();
  else
    _tweens.push_back(made);
  return made;
}

void Scheduler::add_next_frame_waiter(std::function<void()> resume) {
  if (_shutting_down) return;
  _frame_waiters.push_back(FrameWaiter{_frame, std::move(resume)});
}

namespace {
std::unique_ptr<Scheduler>& instance() {
  static std::unique_ptr<Scheduler> current;
  return current;
}
}  // namespace

// Created on first use. Don't keep the reference across reset_scheduler, which destroys the
// object.
Scheduler& scheduler() {
  auto& current = instance();
  if (!current) current = std::make_unique<Scheduler>();
  return *current;
}

void reset_scheduler() {
  // The new one is in place first, so destructors that run during the teardown reach it.
  std::unique_ptr<Scheduler> old = std::exchange(instance(), std::make_unique<Scheduler>());
  old.reset();
}

TimerHandle after(core::LifeToken owner, double seconds, std::function<void()> action,
                  bool real_time) {
  return scheduler().after(std::move(owner), seconds, std::move(action), real_time);
}

TimerHandle every(core::LifeToken owner, double interval, std::function<void()> action,
                  bool real_time) {
  return scheduler().every(std::move(owner), interval, std::move(action), real_time);
}

std::shared_ptr<Tween> tween(core::LifeToken owner) {
  return scheduler().tween(std::move(owner));
}

}  // namespace drovik::anim
