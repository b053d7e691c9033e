#pragma once
#include <functional>

namespace drovik::core {

// Monotonic seconds since an arbitrary start; follows the test clock while one is set.
double now_seconds();

// Replaces the clock for tests; an empty function restores the real one.
void set_clock(std::function<double()> clock);

// A hand-moved clock for tests, installed for the object's life.
class ScopedTestClock {
 public:
  explicit ScopedTestClock(double start = 0.0);
  ScopedTestClock(const ScopedTestClock&) = delete;
  ScopedTestClock& operator=(const ScopedTestClock&) = delete;
  ~ScopedTestClock();

  void advance(double seconds) { _now += seconds; }
  void set(double seconds) { _now = seconds; }
  double now() const { return _now; }

 private:
  double _now;
};

}  // namespace drovik::core
