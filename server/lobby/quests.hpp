#pragma once
// Daily quests (three drawn from a pool each UTC day, with a bonus for claiming all three) and
// weekly quests (reset on Monday). Progress comes from rounds at coin tables only.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace drovik::server {

// What one seat did in one round, as far as quests care.
struct RoundStats {
  bool won = false;
  int points = 0;  // the winner's score
  int gos = 0;
  int brights = 0;  // bright cards captured
  int ribbons = 0;
  int specials = 0;   // special plays made
  int64_t coins = 0;  // coin change of the round
};

enum class QuestMetric { rounds, wins, gos, brights, ribbons, specials, big_wins };

struct QuestDef {
  std::string id;
  std::string name;
  QuestMetric metric;
  int64_t goal;
  int64_t reward;
};

constexpr int DAILY_QUESTS = 3;
constexpr int64_t DAILY_BONUS = 10000;
constexpr const char* BONUS_ID = "bonus";

std::span<const QuestDef> daily_pool();
std::span<const QuestDef> weekly_quests();

// The three daily quests of an account on a day; the draw is stable for that pair.
std::vector<const QuestDef*> daily_quests(int64_t account_id, int64_t day);

int64_t quest_gain(QuestMetric metric, const RoundStats& stats);

std::string daily_period(int64_t day);
std::string weekly_period(int64_t week);

}  // namespace drovik::server
