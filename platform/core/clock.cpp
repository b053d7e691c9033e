/*
 * Reads seconds from an installed function if there is one, otherwise from steady_clock.
 */
#include "platform/core/clock.hpp"

#include <chrono>
#include <utility>

namespace drovik::core {

namespace {
std::function<double()>& override_clock() {
  static std::function<double()> clock;
  return clock;
}
}  // namespace

double now_seconds() {
  if (const auto& clock = override_clock()) return clock();
  using std::chrono::steady_clock;
  // Set on the first real reading, which is therefore close to 0.
  static const steady_clock::time_point START = steady_clock::now();
  return std::chrono::duration<double>(steady_clock::now() - START).count();
}

void set_clock(std::function<double()> clock) {
  override_clock() = std::move(clock);
}

ScopedTestClock::ScopedTestClock(double start) : _now(start) {
  // Captures this object's address, so it must not move while installed.
  set_clock([this] { return _now; });
}

ScopedTestClock::~ScopedTestClock() {
  // Brings back the real clock, not a test clock set earlier.
  set_clock({});
}

}  // namespace drovik::core
