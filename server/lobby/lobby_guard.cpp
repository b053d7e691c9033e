/*
 * Stamps sign-ups and failed guesses with the clock's time and hands them to the two counters that
 * decide. Saving is a handshake: counters_to_save marks the counts as written before the caller
 * has stored them, so a failed write needs not_saved, or they wait for the next change.
 */
#include "server/lobby/lobby_guard.hpp"

namespace drovik::server {

LobbyGuard::LobbyGuard(Clock& clock, LobbyLimits limits)
    : _clock(clock),
      _account_limiter(limits.accounts_per_window, limits.window_seconds),
      _guesses(limits.slow_guesses) {}

bool LobbyGuard::allow_new_account(const std::string& address) {
  return _account_limiter.allow(address, _clock.now());
}

int64_t LobbyGuard::failed(const std::string& kind, const std::string& address,
                           const std::string& target) {
  return _guesses.failed(kind, address, target, _clock.now());
}

AuthCheck LobbyGuard::judge(const TokenCheck& check, const std::string& address) {
  AuthCheck out{check.status, check.account_id, 0};
  // Only `unknown` counts as a guess; a `failed` check passes through with no delay.
  if (check.status == AuthStatus::unknown) out.delay_ms = failed("token", address, check.target);
  return out;
}

void LobbyGuard::load(const std::vector<GuessCounter>& counters) {
  _guesses.load(counters, _clock.now());
}

std::optional<std::vector<GuessCounter>> LobbyGuard::counters_to_save() {
  if (!_guesses.changed()) return std::nullopt;
  _guesses.saved();
  return _guesses.snapshot(_clock.now());
}

void LobbyGuard::not_saved() {
  _guesses.changed_since_saved();
}

}  // namespace drovik::server
