/*
 * Holds the fixed quest tables and the functions over them: an account's dailies, what one round
 * adds to a metric, and the period keys. The draw is recomputed from account and day on each call,
 * so reordering or resizing the daily pool, or changing the mixing, swaps quests in the middle of
 * a day.
 */
#include "server/lobby/quests.hpp"

#include <array>

namespace drovik::server {

namespace {

const std::array<QuestDef, 9> DAILY_POOL = {{
    {"d-play3", "Play 3 rounds", QuestMetric::rounds, 3, 3000},
    {"d-play6", "Play 6 rounds", QuestMetric::rounds, 6, 6000},
    {"d-win1", "Win a round", QuestMetric::wins, 1, 3000},
    {"d-win3", "Win 3 rounds", QuestMetric::wins, 3, 8000},
    {"d-go2", "Call GO 2 times", QuestMetric::gos, 2, 5000},
    {"d-bright3", "Capture 3 brights", QuestMetric::brights, 3, 4000},
    {"d-ribbon5", "Capture 5 ribbons", QuestMetric::ribbons, 5, 4000},
    {"d-special1", "Make a special play", QuestMetric::specials, 1, 5000},
    {"d-big1", "Win with 5 points or more", QuestMetric::big_wins, 1, 6000},
}};

const std::array<QuestDef, 4> WEEKLY = {{
    {"w-play30", "Play 30 rounds", QuestMetric::rounds, 30, 30000},
    {"w-win10", "Win 10 rounds", QuestMetric::wins, 10, 40000},
    {"w-go10", "Call GO 10 times", QuestMetric::gos, 10, 30000},
    {"w-special5", "Make 5 special plays", QuestMetric::specials, 5, 30000},
}};

// splitmix64: a small, well-mixed hash so the draw differs between days and accounts.
uint64_t mix(uint64_t x) {
  x += 0x9e3779b97f4a7c15ULL;
  x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
  x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
  return x ^ (x >> 31);
}

}  // namespace

std::span<const QuestDef> daily_pool() {
  return DAILY_POOL;
}
std::span<const QuestDef> weekly_quests() {
  return WEEKLY;
}

// The pointers lead into the static table, so they outlive the returned vector.
std::vector<const QuestDef*> daily_quests(int64_t account_id, int64_t day) {
  std::vector<const QuestDef*> pool;
  for (const QuestDef& q : DAILY_POOL) pool.push_back(&q);
  // The factor keeps day and account from being interchangeable: a plain xor would give day 1,
  // account 2 the same seed as day 2, account 1.
  uint64_t state = mix(static_cast<uint64_t>(day) * 1000003ULL ^ static_cast<uint64_t>(account_id));
  // A partial Fisher-Yates shuffle picks the first three.
  for (size_t i = 0; i < static_cast<size_t>(DAILY_QUESTS); ++i) {
    state = mix(state);
    // Draws only from slots not yet fixed, so the three are distinct: at i = 2 the remainder is 0
    // to 6 and j is 2 to 8.
    size_t j = i + static_cast<size_t>(state % (pool.size() - i));
    std::swap(pool[i], pool[j]);
  }
  pool.resize(DAILY_QUESTS);
  return pool;
}

int64_t quest_gain(QuestMetric metric, const RoundStats& s) {
  switch (metric) {
    case QuestMetric::rounds:
      return 1;
    case QuestMetric::wins:
      return s.won ? 1 : 0;
    case QuestMetric::gos:
      return s.gos;
    case QuestMetric::brights:
      return s.brights;
    case QuestMetric::ribbons:
      return s.ribbons;
    case QuestMetric::specials:
      return s.specials;
    case QuestMetric::big_wins:
      // A loser's points never count, however many.
      return s.won && s.points >= 5 ? 1 : 0;
  }
  return 0;
}

std::string daily_period(int64_t day) {
  // The letter keeps day 5 and week 5 apart, as "d5" and "w5".
  return "d" + std::to_string(day);
}
std::string weekly_period(int64_t week) {
  return "w" + std::to_string(week);
}

}  // namespace drovik::server
