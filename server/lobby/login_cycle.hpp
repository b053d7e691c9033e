#pragma once
// The seven-day login reward cycle. Days are UTC dates; claiming on consecutive days walks the
// cycle, a missed day starts it over.

#include <array>
#include <cstdint>

#include "server/db/storage.hpp"

namespace drovik::server {

constexpr std::array<int64_t, 7> LOGIN_CYCLE = {10000, 15000, 20000, 25000, 30000, 40000, 100000};

struct LoginState {
  bool can_claim = false;
  int day = 0;  // today's position in the cycle
  int streak = 0;
  int total = 0;
};

LoginState login_state(const AccountRecord& account, int64_t today);

// Records today's claim and credits its coins; returns the state after it. Call only when
// `login_state(...).can_claim`.
LoginState claim_login(AccountRecord& account, int64_t today, int64_t& reward);

}  // namespace drovik::server
