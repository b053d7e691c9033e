#pragma once
#include <boost/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "server/rules/mission.hpp"

namespace drovik::rules {

struct Multiplier {
  std::string kind;  // "pibak", "gwangbak", "meongbak", "gobak", "shake", "nagari", "mission"
  int x = 1;
};

struct PayLine {
  int seat = 0;
  std::vector<Multiplier> mults;
};

// The outcome of a finished round. The table layer adds "levelUps" to its JSON.
struct RoundResult {
  int winner = -1;  // -1 with nagari
  bool nagari = false;
  int next_mult = 1;            // the next round's multiplier: doubled after a nagari, else 1
  std::string reason = "stop";  // "stop", "chongtong", "3ppeok"
  int score = 0;                // the winner's points, GO included
  std::vector<std::pair<std::string, int>> breakdown;  // part key -> points, then "GO"
  Mission mission;
  bool mission_done = false;
  std::vector<PayLine> lines;    // one per loser
  std::vector<long long> coins;  // per seat, zero-sum, losers capped by their balances
  int sake_seat = -1;            // the seat whose sake cup was read at settlement, -1 none
  bool sake_as_pi = false;       // ... and whether it was read as double junk
};

boost::json::object result_json(const RoundResult& r);

}  // namespace drovik::rules
