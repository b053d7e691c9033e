/*
 * Builds a sequence of step groups and plays it by elapsed time. The builder calls append to the
 * last group or open a new one, and step() advances the current group until all its steps are
 * done, then moves to the next. Steps can be added while the tween plays, even from its own
 * callbacks. Every ending goes through stop(), which needs the tween to be held by a shared_ptr.
 */
#include "platform/anim/tween.hpp"

#include <algorithm>
#include <utility>

namespace drovik::anim {

namespace {
// Accumulated frame times drift by a few ulps; a step this close to its end counts as ended.
constexpr double EPSILON = 1e-9;
}  // namespace

Tween::Tween(core::LifeToken owner) : _owner(std::move(owner)) {}

Tween& Tween::property(Setter setter, double from, double to, double duration, Ease ease) {
  Step step;
  step.kind = Kind::PROPERTY;
  step.setter = std::move(setter);
  step.from = from;
  step.to = to;
  step.duration = std::max(duration, 0.0);
  step.ease = ease;
  return add(std::move(step));
}

Tween& Tween::callback(std::function<void()> action) {
  Step step;
  step.kind = Kind::CALLBACK;
  step.action = std::move(action);
  return add(std::move(step));
}

Tween& Tween::pause(double seconds) {
  Step step;
  step.kind = Kind::INTERVAL;
  step.duration = std::max(seconds, 0.0);
  return add(std::move(step));
}

Tween& Tween::delay(double seconds) {
  if (_groups.empty()) return pause(seconds);
  // Overwrites an earlier delay of the same step rather than adding to it.
  _groups.back().back().delay = std::max(seconds, 0.0);
  return *this;
}

Tween& Tween::parallel() {
  _join_next = true;
  return *this;
}

Tween& Tween::set_parallel(bool on) {
  _all_parallel = on;
  return *this;
}

Tween& Tween::chain() {
  _join_next = false;
  _all_parallel = false;
  return *this;
}

Tween& Tween::add(Step step) {
  // A step joining a group that has already ended would never run: start a new group instead.
  const bool join = (_join_next || _all_parallel) && !_groups.empty() && _group < _groups.size();
  // Joins the last group, which need not be the one playing. If it is, the new step is timed from
  // the group's start, not from now.
  if (join) {
    _groups.back().push_back(std::move(step));
  } else {
    _groups.push_back({std::move(step)});
  }
  _join_next = false;
  return *this;
}

void Tween::kill() {
  if (_running) stop(false);
}

double Tween::group_length(const std::vector<Step>& group) {
  double length = 0.0;
  for (const auto& step : group) length = std::max(length, step.delay + step.duration);
  return length;
}

double Tween::total_duration() const {
  double total = 0.0;
  for (const auto& group : _groups) total += group_length(group);
  return total;
}

void Tween::stop(bool completed) {
  // Cleared before the signals, so a listener that calls kill() does nothing and `ended` isn't
  // emitted twice.
  _running = false;
  auto self = shared_from_this();  // a listener may drop the last outside reference
  if (completed) finished.emit();
  ended.emit();
}

bool Tween::step(double dt) {
  if (!_running) return false;
  if (_owner.expired()) {
    stop(false);
    return false;
  }
  auto self = shared_from_this();
  double carried = std::max(dt, 0.0);
  while (_group < _groups.size()) {
    _group_time += carried;
    bool group_done = true;
    // Index loop: a callback may add steps to this very group.
    for (std::size_t i = 0; i < _groups[_group].size(); ++i) {
      Step& step = _groups[_group][i];
      if (step.done) continue;
      // With delay 0.2 and duration 0.5, a group time of 0.3 is 0.1 into the step, so t is 0.2.
      const double local = _group_time - step.delay;
      if (local < 0.0) {
        group_done = false;
        continue;
      }
      switch (step.kind) {
        case Kind::PROPERTY: {
          const bool ends = step.duration <= 0.0 || local >= step.duration - EPSILON;
          const double t = ends ? 1.0 : local / step.duration;
          // Settled before the setter runs, because `step` may dangle afterwards; below that call
          // only locals are used.
          step.done = ends;
          // Copy: the setter may add steps, which can move this one.
          const Setter setter = step.setter;
          const double value = step.from + (step.to - step.from) * ease(step.ease, t);
          if (setter) setter(value);
          if (!ends) group_done = false;
          break;
        }
        case Kind::CALLBACK: {
          step.done = true;
          const auto action = step.action;
          if (action) action();
          break;
        }
        case Kind::INTERVAL:
          step.done = local >= step.duration - EPSILON;
          if (!step.done) group_done = false;
          break;
      }
      // The setter or action may have killed the tween, and kill() has already emitted `ended`.
      if (!_running) return false;
      if (_owner.expired()) {
        stop(false);
        return false;
      }
    }
    if (!group_done) return true;
    // Leftover time goes to the next group: a dt of 0.4 on a 0.3 s group starts the next one at
    // 0.1. A group of undelayed callbacks has length 0 and passes everything on.
    carried = std::max(_group_time - group_length(_groups[_group]), 0.0);
    ++_group;
    _group_time = 0.0;
  }
  // A tween without steps gets here on its first step and counts as finished.
  stop(true);
  return false;
}

}  // namespace drovik::anim
