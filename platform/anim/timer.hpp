#pragma once
#include <functional>
#include <memory>

#include "platform/core/lifetime.hpp"

namespace drovik::anim {

namespace detail {
struct TimerEntry {
  double due = 0.0;
  double interval = 0.0;  // 0 for a one-shot timer
  bool repeating = false;
  bool real_time = false;
  bool active = true;
  unsigned long long order = 0;  // ties between equal due times go by creation
  core::LifeToken owner;
  std::function<void()> action;
};
}  // namespace detail

// A handle on a timer made by after() or every(); dropping it leaves the timer running.
class TimerHandle {
 public:
  TimerHandle() = default;
  explicit TimerHandle(std::weak_ptr<detail::TimerEntry> entry) : _entry(std::move(entry)) {}

  void cancel() {
    if (auto entry = _entry.lock()) entry->active = false;
  }
  // A one-shot timer stops being active once it fired.
  bool active() const {
    auto entry = _entry.lock();
    return entry && entry->active && !entry->owner.expired();
  }

 private:
  std::weak_ptr<detail::TimerEntry> _entry;
};

}  // namespace drovik::anim
