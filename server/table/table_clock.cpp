/*
 * Reports steady milliseconds minus an offset that grows by the length of each outermost hold and
 * shrinks when the clock is advanced, with one mutex guarding it all.
 */
#include "server/table/table_clock.hpp"

#include <chrono>

namespace drovik::server {

namespace {
int64_t steady_ms() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}
}  // namespace

int64_t TableClock::now() const {
  std::lock_guard lock(_mutex);
  return (_holds > 0 ? _held_at : steady_ms()) - _lost;
}

void TableClock::hold() {
  std::lock_guard lock(_mutex);
  if (_holds++ == 0) _held_at = steady_ms();
}

void TableClock::release() {
  std::lock_guard lock(_mutex);
  if (_holds == 0) return;
  // A hold from 1000 to 1600 adds 600, so time resumes at 1000.
  if (--_holds == 0) _lost += steady_ms() - _held_at;
}

void TableClock::advance(int64_t ms) {
  std::lock_guard lock(_mutex);
  _lost -= ms;
}

}  // namespace drovik::server
