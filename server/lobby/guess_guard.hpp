#pragma once
// Slows down guessing of tokens and transfer codes. Failed tries are counted per client address
// and per target (an account); past a few, the answer to each further failure is held back for a
// growing time (by the caller's timer, never a sleep). A right answer is never held, so guessing
// at someone's account cannot lock its owner out. The counters live in memory and are saved by
// the lobby now and then, so a restart does not wipe them.

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "server/db/storage.hpp"

namespace drovik::server {

class GuessGuard {
 public:
  static constexpr int FREE_FAILURES = 3;         // failures answered at once
  static constexpr int64_t FIRST_DELAY_MS = 250;  // then this, doubled per failure ...
  static constexpr int64_t MAX_DELAY_MS = 8000;   // ... up to this
  static constexpr int64_t FORGET_SECONDS = 900;  // a counter quiet this long starts over
  static constexpr size_t MAX_COUNTERS = 100000;  // past it, new callers share one counter

  explicit GuessGuard(bool enabled) : _enabled(enabled) {}

  // Records a failure of `kind` ("token", "code") from `address` at `target` (may be empty) and
  // answers how long to hold the reply, in milliseconds.
  int64_t failed(const std::string& kind, const std::string& address, const std::string& target,
                 int64_t now);

  void load(const std::vector<GuessCounter>& counters, int64_t now);
  // The counters worth keeping at `now`.
  std::vector<GuessCounter> snapshot(int64_t now) const;
  bool changed() const { return _changed; }
  void saved() { _changed = false; }
  // What was last saved did not reach the database after all.
  void changed_since_saved() { _changed = true; }

 private:
  struct Count {
    int failures = 0;
    int64_t last_at = 0;
  };
  int count(const std::string& key, int64_t now);
  void sweep(int64_t now);

  bool _enabled;
  bool _changed = false;
  std::unordered_map<std::string, Count> _counts;  // "kind|scope|key"
};

}  // namespace drovik::server
