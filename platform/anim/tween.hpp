#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "platform/anim/ease.hpp"
#include "platform/core/lifetime.hpp"
#include "platform/core/signal.hpp"

namespace drovik::anim {

// Property animation built from steps. Steps run one after another by default; a step added
// after parallel() runs alongside the one before it (they form a group, and the next group
// starts when the longest member of this one ends). Made by anim::tween(owner) and stepped by
// the scheduler each frame; it stops silently when its owner ends.
class Tween : public std::enable_shared_from_this<Tween> {
 public:
  using Setter = std::function<void(double)>;

  explicit Tween(core::LifeToken owner);
  Tween(const Tween&) = delete;
  Tween& operator=(const Tween&) = delete;

  // Calls `setter` with values from `from` to `to` over `duration` seconds.
  Tween& property(Setter setter, double from, double to, double duration, Ease ease = Ease::LINEAR);
  Tween& callback(std::function<void()> action);
  // An interval in the sequence.
  Tween& pause(double seconds);
  // Delays the start of the step just added within its group (a pause when there is none yet).
  Tween& delay(double seconds);
  // The next step runs alongside the previous one.
  Tween& parallel();
  // From now on every step runs alongside the previous one, until chain().
  Tween& set_parallel(bool on = true);
  // The next step starts a new group.
  Tween& chain();

  // Stops where it is; `finished` is not emitted.
  void kill();
  bool running() const { return _running; }
  bool owner_alive() const { return !_owner.expired(); }
  // The length of the whole sequence in seconds.
  double total_duration() const;

  // Advances by dt seconds; false once the tween has stopped. Called by the scheduler.
  bool step(double dt);

  // Emitted once when the last step has run.
  core::Signal<> finished;
  // Emitted once when the tween stops for any reason: finished, killed or its owner ended.
  core::Signal<> ended;

 private:
  enum class Kind { PROPERTY, CALLBACK, INTERVAL };
  struct Step {
    Kind kind = Kind::INTERVAL;
    Setter setter;
    std::function<void()> action;
    double from = 0.0;
    double to = 0.0;
    double duration = 0.0;
    double delay = 0.0;
    Ease ease = Ease::LINEAR;
    bool done = false;
  };

  Tween& add(Step step);
  bool usable() const { return _running && !_owner.expired(); }
  void stop(bool completed);
  static double group_length(const std::vector<Step>& group);

  core::LifeToken _owner;
  std::vector<std::vector<Step>> _groups;
  std::size_t _group = 0;
  double _group_time = 0.0;
  bool _join_next = false;
  bool _all_parallel = false;
  bool _running = true;
};

}  // namespace drovik::anim
