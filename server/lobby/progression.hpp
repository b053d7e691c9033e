#pragma once
// Levels and experience: rounds at coin tables earn experience, every new level pays coins.

#include <cstdint>
#include <vector>

#include "server/db/storage.hpp"

namespace drovik::server {

constexpr int64_t XP_PER_ROUND = 10;
constexpr int64_t XP_PER_WIN = 25;

struct LevelUp {
  int level = 0;
  int64_t reward = 0;
};

// Experience needed to pass `level`; `xp` counts within the current level.
int64_t xp_to_next(int level);
int64_t level_reward(int level);

// Adds experience, raising the level as often as it fills and crediting each level's reward.
// Returns the highest level reached and the sum of rewards, or a level of 0 when none was gained.
LevelUp add_experience(AccountRecord& account, int64_t xp);

}  // namespace drovik::server
