/*
 * Turns experience into levels and coins on the account in memory; storing it is left to the
 * caller.
 */
#include "server/lobby/progression.hpp"

namespace drovik::server {

int64_t xp_to_next(int level) {
  return 100 * static_cast<int64_t>(level < 1 ? 1 : level);
}

int64_t level_reward(int level) {
  return 1000 * static_cast<int64_t>(level);
}

LevelUp add_experience(AccountRecord& account, int64_t xp) {
  LevelUp up;
  account.xp += xp;
  // Level 1 with 0 xp gaining 300 spends 100, then 200: level 3, 0 xp left, 2000 + 3000 coins.
  while (account.xp >= xp_to_next(account.level)) {
    account.xp -= xp_to_next(account.level);
    account.level += 1;
    up.level = account.level;
    up.reward += level_reward(account.level);
  }
  account.coins += up.reward;
  return up;
}

}  // namespace drovik::server
