#include "server/lobby/rate_limiter.hpp"

namespace drovik::server {

bool RateLimiter::allow(const std::string& address, int64_t now) {
  if (_limit <= 0) return true;
  // Forget idle addresses now and then so the map stays as small as the active callers.
  if (now - _last_sweep > _window) {
    for (auto it = _attempts.begin(); it != _attempts.end();) {
      if (it->second.empty() || it->second.back() <= now - _window) {
        it = _attempts.erase(it);
      } else {
        ++it;
      }
    }
    _last_sweep = now;
  }
  auto& times = _attempts[address];
  while (!times.empty() && times.front() <= now - _window) times.pop_front();
  if (static_cast<int>(times.size()) >= _limit) return false;
  times.push_back(now);
  return true;
}

}  // namespace drovik::server
