#pragma once
// What the lobby keeps in memory about its callers: sign-ups per client address, and the counts
// of failed guesses at tokens and codes that hold the next answers back. It lives on the server's
// thread; storage work never touches it, and hands it what a check found instead.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "server/db/storage.hpp"
#include "server/lobby/clock.hpp"
#include "server/lobby/guess_guard.hpp"
#include "server/lobby/lobby.hpp"
#include "server/lobby/rate_limiter.hpp"

namespace drovik::server {

struct LobbyLimits {
  int accounts_per_window = 20;  // account creations per address
  int64_t window_seconds = 600;
  bool slow_guesses = true;  // hold back the answers to repeated failed tokens and codes
};

// A check of credentials as it is answered: on a refusal, how long to hold the answer back.
struct AuthCheck {
  AuthStatus status = AuthStatus::unknown;
  int64_t account_id = 0;
  int64_t delay_ms = 0;
};

class LobbyGuard {
 public:
  LobbyGuard(Clock& clock, LobbyLimits limits);

  // One more sign-up from `address`: false past the limit.
  bool allow_new_account(const std::string& address);
  // A failed guess of `kind` ("token", "code", "invite") from `address` at `target` (may be
  // empty): how long to hold its answer back, in milliseconds.
  int64_t failed(const std::string& kind, const std::string& address, const std::string& target);

  // The answer to a token check made from `address`; a refusal counts as a failed guess.
  AuthCheck judge(const TokenCheck& check, const std::string& address);

  // The counters a restart keeps: loaded once at start, saved now and then.
  void load(const std::vector<GuessCounter>& counters);
  // The counters to write when they changed since the last call; a failed write is reported
  // with `not_saved`, so that the next call offers them again.
  std::optional<std::vector<GuessCounter>> counters_to_save();
  void not_saved();

 private:
  Clock& _clock;
  RateLimiter _account_limiter;
  GuessGuard _guesses;
};

}  // namespace drovik::server
