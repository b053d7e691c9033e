/*
 * Records a round as its configuration, deck order, mission and moves, and rebuilds the round from
 * that. `start_log` copies the starting facts, `round_log_json` and `parse_round_log` carry the
 * log to JSON and back, and `replay` deals from the stored order and applies the moves one by one.
 * Parsing checks the shape of the data; whether the moves are legal comes out only in `replay`.
 */
#include "server/rules/round_log.hpp"

#include <string>

namespace drovik::rules {

namespace {

namespace json = boost::json;

json::array int_list(const std::vector<int>& v) {
  json::array out;
  for (int x : v) out.push_back(x);
  return out;
}

// Takes whole numbers only: a double such as 3.0 is refused, and so is a missing key. `out` is
// written only on success.
bool read_int(const json::object& o, const char* key, long long& out) {
  const auto* v = o.if_contains(key);
  if (!v) return false;
  if (v->is_int64()) {
    out = v->as_int64();
    return true;
  }
  // Boost.JSON holds signed and unsigned integers as separate kinds, so an unsigned value is
  // accepted when it fits in a signed one.
  if (v->is_uint64() && v->as_uint64() <= static_cast<std::uint64_t>(INT64_MAX)) {
    out = static_cast<long long>(v->as_uint64());
    return true;
  }
  return false;
}

bool read_small(const json::object& o, const char* key, int& out) {
  long long x = 0;
  if (!read_int(o, key, x) || x < INT32_MIN || x > INT32_MAX) return false;
  out = static_cast<int>(x);
  return true;
}

// Appends to `out`, so it must start empty, and a bad element leaves the ones before it there; the
// callers then drop the whole log.
bool read_ints(const json::object& o, const char* key, std::vector<int>& out) {
  const auto* v = o.if_contains(key);
  if (!v || !v->is_array()) return false;
  for (const auto& x : v->get_array()) {
    if (!x.is_int64() || x.get_int64() < INT32_MIN || x.get_int64() > INT32_MAX) return false;
    out.push_back(static_cast<int>(x.get_int64()));
  }
  return true;
}

}  // namespace

// The stored order is what lets `replay` repeat the deal without the seed.
RoundLog start_log(const Round& round) {
  RoundLog log;
  log.config = round.config;
  log.order = round.order;
  log.mission = round.mission;
  return log;
}

json::object round_log_json(const RoundLog& log) {
  json::array balances;
  for (long long b : log.config.balances) balances.push_back(b);
  json::array moves;
  for (const auto& [seat, action] : log.moves)
    moves.push_back(json::object{{"seat", seat}, {"a", action_json(action)}});
  return {{"rules", log.rules_version},
          {"config",
           {{"seats", log.config.seats},
            {"threshold", log.config.threshold},
            {"stake", log.config.stake},
            {"mult", log.config.mult},
            {"dealer", log.config.dealer},
            {"balances", std::move(balances)}}},
          {"order", int_list(log.order)},
          {"mission", mission_json(log.mission)},
          {"moves", std::move(moves)}};
}

Outcome<RoundLog> parse_round_log(const json::value& value) {
  using R = Outcome<RoundLog>;
  const auto* o = value.if_object();
  if (!o) return R::fail("a round log is an object");
  RoundLog log;
  if (!read_small(*o, "rules", log.rules_version)) return R::fail("the log has no rules version");
  const auto* config = o->if_contains("config");
  if (!config || !config->is_object()) return R::fail("the log has no configuration");
  const auto& c = config->get_object();
  std::vector<int> balances;
  if (!read_small(c, "seats", log.config.seats) ||
      !read_small(c, "threshold", log.config.threshold) ||
      !read_int(c, "stake", log.config.stake) || !read_small(c, "mult", log.config.mult) ||
      !read_small(c, "dealer", log.config.dealer))
    return R::fail("the log's configuration is incomplete");
  // Balances may be missing or not an array; the list then stays empty, which settlement reads as
  // no cap on what a loser pays.
  if (const auto* b = c.if_contains("balances"); b && b->is_array()) {
    for (const auto& x : b->get_array()) {
      if (!x.is_int64()) return R::fail("a balance is not a whole number");
      log.config.balances.push_back(x.get_int64());
    }
  }
  if (!read_ints(*o, "order", log.order)) return R::fail("the log has no deck order");
  const auto* mission = o->if_contains("mission");
  if (!mission || !mission->is_object()) return R::fail("the log has no mission");
  const auto& m = mission->get_object();
  if (!read_small(m, "mult", log.mission.mult)) return R::fail("the mission has no multiplier");
  // The presence of `cards` decides the kind, mirroring `mission_json`, which writes either
  // `cards` or `combo`.
  if (m.contains("cards")) {
    if (!read_ints(m, "cards", log.mission.cards)) return R::fail("the mission's cards are wrong");
  } else if (const auto* combo = m.if_contains("combo"); combo && combo->is_string()) {
    log.mission.combo = std::string(combo->get_string());
  } else {
    return R::fail("the mission names no cards and no combination");
  }
  const auto* moves = o->if_contains("moves");
  if (!moves || !moves->is_array()) return R::fail("the log has no moves");
  for (const auto& entry : moves->get_array()) {
    const auto* move = entry.if_object();
    int seat = -1;
    // `at` throws on a missing key, so `contains` has to come first.
    if (!move || !read_small(*move, "seat", seat) || !move->contains("a"))
      return R::fail("a move names no seat or action");
    auto action = parse_action(move->at("a"));
    if (!action) return R::fail(action.error);
    log.moves.emplace_back(seat, *action);
  }
  return R::ok(std::move(log));
}

Outcome<Round> replay(std::shared_ptr<const Deck> deck, const RoundLog& log) {
  using R = Outcome<Round>;
  // Checked before dealing, since the same moves could lead to a different round under other
  // rules.
  if (log.rules_version != RULES_VERSION)
    return R::fail("the round was played under rules version " + std::to_string(log.rules_version) +
                   ", not " + std::to_string(RULES_VERSION));
  auto dealt = deal_from_order(std::move(deck), log.config, log.order, log.mission);
  if (!dealt) return dealt;
  Round round = std::move(*dealt);
  for (std::size_t i = 0; i < log.moves.size(); ++i) {
    const auto& [seat, action] = log.moves[i];
    // Each move builds on the state left by the ones before, so the first refusal ends the replay
    // and no partial round is returned. The number in the message counts from 1.
    auto applied = apply(round, seat, action);
    if (!applied.ok())
      return R::fail("move " + std::to_string(i + 1) + " is refused: " + applied.error);
  }
  return R::ok(std::move(round));
}

}  // namespace drovik::rules
