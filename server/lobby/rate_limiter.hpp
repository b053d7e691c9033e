#pragma once
// Counts attempts per caller address in a sliding window, to slow down floods of account
// creation and guessing of transfer codes.

#include <cstdint>
#include <deque>
#include <string>
#include <unordered_map>

namespace drovik::server {

class RateLimiter {
 public:
  RateLimiter(int limit, int64_t window_seconds) : _limit(limit), _window(window_seconds) {}

  // Records an attempt at `now` and tells whether it is within the limit. A limit of 0 or less
  // lets everything through.
  bool allow(const std::string& address, int64_t now);

 private:
  int _limit;
  int64_t _window;
  std::unordered_map<std::string, std::deque<int64_t>> _attempts;
  int64_t _last_sweep = 0;
};

}  // namespace drovik::server
