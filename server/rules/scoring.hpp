#pragma once
#include <boost/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "server/rules/deck.hpp"

namespace drovik::rules {

// Part keys in the order the breakdown shows them.
inline constexpr const char* PART_KEYS[] = {"gwang",   "yeol",      "godori", "tti",
                                            "hongdan", "cheongdan", "chodan", "pi"};

// A seat's points from its captures.
struct ScoreCard {
  int total = 0;                                   // the sum of `parts`; GO points are not included
  int gwang = 0, yeol = 0, tti = 0, pi = 0;        // counts per kind (junk by value)
  std::vector<std::pair<std::string, int>> parts;  // scoring parts, in PART_KEYS order, points > 0
  bool sake_as_pi = false;

  int part(const std::string& key) const;  // 0 when absent
};

// Scores captures; the sake cup goes wherever it scores more (an animal on a tie).
ScoreCard score_captures(const Deck& deck, const std::vector<int>& captured);
// Every way the captures may be read: the sake cup as an animal first, then as double junk
// when the seat holds it.
std::vector<ScoreCard> score_readings(const Deck& deck, const std::vector<int>& captured);
boost::json::object score_json(const ScoreCard& s);

}  // namespace drovik::rules
