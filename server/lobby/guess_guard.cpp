/*
 * Counts failed tries and turns the count into a delay for the reply. failed() bumps one counter
 * for the address and one for the target, and the higher count sets the delay. load() and
 * snapshot() move the counters in and out, leaving the quiet ones behind.
 */
#include "server/lobby/guess_guard.hpp"

#include <algorithm>

namespace drovik::server {

int64_t GuessGuard::failed(const std::string& kind, const std::string& address,
                           const std::string& target, int64_t now) {
  if (!_enabled) return 0;
  int failures = count(kind + "|address|" + address, now);
  if (!target.empty()) failures = std::max(failures, count(kind + "|target|" + target, now));
  _changed = true;
  if (failures <= FREE_FAILURES) return 0;
  int doublings = std::min(failures - FREE_FAILURES - 1, 16);
  // The fourth failure waits 250 ms, the fifth 500, and the ninth 250 << 5 = 8000, the ceiling.
  // Capping the doublings at 16 keeps the shift in range.
  return std::min(MAX_DELAY_MS, FIRST_DELAY_MS << doublings);
}

int GuessGuard::count(const std::string& key, int64_t now) {
  auto it = _counts.find(key);
  if (it == _counts.end()) {
    // Stale counters are cleared out only when the map is full, so ordinary calls do not pay for a
    // full pass.
    if (_counts.size() >= MAX_COUNTERS) sweep(now);
    // Still full: a flood of new callers shares one counter instead of growing the map.
    std::string slot =
        _counts.size() >= MAX_COUNTERS ? key.substr(0, key.rfind('|') + 1) + "*" : key;
    // The shared slot may exist already; try_emplace then keeps its count.
    it = _counts.try_emplace(slot).first;
  }
  Count& c = it->second;
  if (now - c.last_at > FORGET_SECONDS) c.failures = 0;
  // The cap keeps a long run of failures from overflowing the int.
  c.failures = std::min(c.failures + 1, 1 << 20);
  c.last_at = now;
  return c.failures;
}

void GuessGuard::sweep(int64_t now) {
  for (auto it = _counts.begin(); it != _counts.end();) {
    it = now - it->second.last_at > FORGET_SECONDS ? _counts.erase(it) : std::next(it);
  }
}

void GuessGuard::load(const std::vector<GuessCounter>& counters, int64_t now) {
  for (const GuessCounter& c : counters) {
    if (now - c.last_at > FORGET_SECONDS || _counts.size() >= MAX_COUNTERS) continue;
    _counts[c.key] = {c.failures, c.last_at};
  }
}

std::vector<GuessCounter> GuessGuard::snapshot(int64_t now) const {
  std::vector<GuessCounter> out;
  for (const auto& [key, c] : _counts) {
    if (now - c.last_at <= FORGET_SECONDS) out.push_back({key, c.failures, c.last_at});
  }
  return out;
}

}  // namespace drovik::server
