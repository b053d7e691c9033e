/*
 * Derives today's login state from the stored last day, position and streak; a claim starts from
 * that same derivation, so it pays for the day the state showed.
 */
#include "server/lobby/login_cycle.hpp"

namespace drovik::server {

LoginState login_state(const AccountRecord& account, int64_t today) {
  const int length = static_cast<int>(LOGIN_CYCLE.size());
  LoginState s;
  s.total = account.login_total;
  if (account.login_last_day == today) {
    s.day = account.login_pos;
    s.streak = account.login_streak;
  } else if (account.login_last_day >= 0 && account.login_last_day == today - 1) {
    s.can_claim = true;
    // Position 6 wraps to 0: the eighth day running pays 10000 again, while the streak goes on to
    // 8.
    s.day = (account.login_pos + 1) % length;
    s.streak = account.login_streak;
  } else {
    // Never claimed, a missed day, or a clock that went backwards: the cycle starts over.
    s.can_claim = true;
  }
  return s;
}

LoginState claim_login(AccountRecord& account, int64_t today, int64_t& reward) {
  LoginState s = login_state(account, today);
  reward = LOGIN_CYCLE[static_cast<size_t>(s.day)];
  // Must be read before login_last_day becomes today below.
  bool continues = account.login_last_day >= 0 && account.login_last_day == today - 1;
  account.login_streak = continues ? account.login_streak + 1 : 1;
  account.login_total += 1;
  account.login_pos = s.day;
  account.login_last_day = today;
  account.coins += reward;
  return login_state(account, today);
}

}  // namespace drovik::server
