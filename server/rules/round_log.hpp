#pragma once
// A round as a log: the rules version it was played under, its configuration, the deck order and
// mission it was dealt from, and every move in order. Replaying a log through the engine plays
// the round again to the identical result, so a stored round can be shown move by move.

#include <boost/json.hpp>
#include <memory>
#include <utility>
#include <vector>

#include "server/rules/round.hpp"

namespace drovik::rules {

// Raised whenever a change of the engine would play a stored log differently.
constexpr int RULES_VERSION = 1;

struct RoundLog {
  int rules_version = RULES_VERSION;
  RoundConfig config;
  std::vector<int> order;  // the deck order of the deal that was played
  Mission mission;
  std::vector<std::pair<int, Action>> moves;  // seat, move
};

// The log of a round as dealt, before any move.
RoundLog start_log(const Round& round);

boost::json::object round_log_json(const RoundLog& log);
// Reads a log written by round_log_json; anything else is refused with a reason.
Outcome<RoundLog> parse_round_log(const boost::json::value& value);

// Deals the log's order and applies its moves. A log of another rules version, or one whose
// move the engine refuses, is refused with a reason.
Outcome<Round> replay(std::shared_ptr<const Deck> deck, const RoundLog& log);

}  // namespace drovik::rules
