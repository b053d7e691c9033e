#pragma once
// Wall-clock time for the lobby (login days, quest resets, code expiry), with an offset that tests
// and operators can move forward to see tomorrow or next week without waiting.

#include <atomic>
#include <cstdint>

namespace drovik::server {

constexpr int64_t SECONDS_PER_DAY = 86400;

class Clock {
 public:
  // Seconds since the epoch, UTC, offset included.
  int64_t now() const;
  void set_offset(int64_t seconds) { _offset.store(seconds); }
  void advance(int64_t seconds) { _offset.fetch_add(seconds); }

 private:
  std::atomic<int64_t> _offset{0};  // written by a test thread while the server thread reads it
};

// The UTC day number (days since 1970-01-01) of a time.
inline int64_t utc_day(int64_t seconds) {
  return (seconds >= 0 ? seconds : seconds - (SECONDS_PER_DAY - 1)) / SECONDS_PER_DAY;
}

// The number of the Monday-to-Sunday week of a UTC day (1970-01-01 was a Thursday).
inline int64_t utc_week(int64_t day) {
  int64_t d = day + 3;
  return (d >= 0 ? d : d - 6) / 7;
}

}  // namespace drovik::server
