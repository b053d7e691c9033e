/*
 * Writes a finished round's result as a JSON object, leaving out keys that have no meaning for
 * that outcome.
 */
#include "server/rules/result.hpp"

namespace drovik::rules {

boost::json::object result_json(const RoundResult& r) {
  boost::json::object o;
  o["winner"] = r.winner;
  o["nagari"] = r.nagari;
  if (r.nagari) o["nextMult"] = r.next_mult;
  o["reason"] = r.reason;
  // A nagari has no winner to score, so `score` and `breakdown` are absent, while `lines` and
  // `coins` are written even when empty.
  if (!r.nagari) {
    o["score"] = r.score;
    boost::json::object parts;
    for (const auto& [k, v] : r.breakdown) parts[k] = v;
    o["breakdown"] = {{"parts", std::move(parts)}};
  }
  o["mission"] = mission_json(r.mission, true, r.mission_done);
  boost::json::array lines;
  for (const auto& line : r.lines) {
    boost::json::array mults;
    for (const auto& m : line.mults) mults.push_back({{"kind", m.kind}, {"x", m.x}});
    lines.push_back({{"seat", line.seat}, {"mults", std::move(mults)}});
  }
  o["lines"] = std::move(lines);
  boost::json::array coins;
  for (long long c : r.coins) coins.push_back(c);
  o["coins"] = std::move(coins);
  // A seat of -1 means no cup was read, and the key is left out.
  if (r.sake_seat >= 0) o["sake"] = {{"seat", r.sake_seat}, {"asPi", r.sake_as_pi}};
  return o;
}

}  // namespace drovik::rules
