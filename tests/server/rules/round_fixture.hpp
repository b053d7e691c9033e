/*
 * Builds hand-made rounds and moves, so that a rules test can start from a chosen position instead
 * of a shuffled deal. Card lists go through pos into a Position, and position_round turns that
 * into a Round on the test deck. The small action builders then feed must_apply, which changes the
 * Round in place and returns the events as JSON. Those events are reduced to short names by kinds
 * and has_kind for comparison.
 */
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "server/rules/round.hpp"
#include "tests/server/rules/deck_fixture.hpp"

namespace drovik::rules::testing {

// Card ids of the catalogue used by the hand-made positions.
namespace id {
// Ids run in blocks of four per month group, so id / 4 gives the block: PLUM_RIBBON is 5, in block
// 1. They must match the ids of the deck that test_deck returns.
inline constexpr int PINE_CRANE = 0, PINE_RIBBON = 1, PINE_JUNK_A = 2, PINE_JUNK_B = 3;
inline constexpr int PLUM_BIRD = 4, PLUM_RIBBON = 5, PLUM_JUNK_A = 6, PLUM_JUNK_B = 7;
inline constexpr int CHERRY_BRIGHT = 8, CHERRY_RIBBON = 9, CHERRY_JUNK_A = 10, CHERRY_JUNK_B = 11;
inline constexpr int WISTERIA_BIRD = 12, WISTERIA_RIBBON = 13, WISTERIA_JUNK_A = 14,
                     WISTERIA_JUNK_B = 15;
inline constexpr int IRIS_ANIMAL = 16, IRIS_RIBBON = 17, IRIS_JUNK_A = 18, IRIS_JUNK_B = 19;
inline constexpr int PEONY_ANIMAL = 20, PEONY_RIBBON = 21, PEONY_JUNK_A = 22, PEONY_JUNK_B = 23;
inline constexpr int CLOVER_ANIMAL = 24, CLOVER_RIBBON = 25, CLOVER_JUNK_A = 26, CLOVER_JUNK_B = 27;
inline constexpr int MOON = 28, GEESE = 29, PAMPAS_JUNK_A = 30, PAMPAS_JUNK_B = 31;
// SAKE can count as an animal or as two junk, so a position holding it may score either way.
inline constexpr int SAKE = 32, CHRYS_RIBBON = 33, CHRYS_JUNK_A = 34, CHRYS_JUNK_B = 35;
inline constexpr int DEER = 36, MAPLE_RIBBON = 37, MAPLE_JUNK_A = 38, MAPLE_JUNK_B = 39;
inline constexpr int PHOENIX = 40, PAUL_DOUBLE = 41, PAUL_JUNK_A = 42, PAUL_JUNK_B = 43;
inline constexpr int RAIN_MAN = 44, SWALLOW = 45, RAIN_RIBBON = 46, LIGHTNING = 47;
// The bonus cards follow the twelve blocks of four, so the id / 4 rule does not hold for them.
inline constexpr int BONUS_2A = 48, BONUS_2B = 49, BONUS_3 = 50;
}  // namespace id

// Fields not set here, such as balances, mult and dealer, keep the defaults of RoundConfig.
inline RoundConfig config_for(int seats) {
  RoundConfig c;
  c.seats = seats;
  c.stake = 10;
  return c;
}

inline Position pos(std::vector<std::vector<int>> hands, std::vector<int> floor,
                    std::vector<int> pile, std::vector<std::vector<int>> captured = {}) {
  Position p;
  p.hands = std::move(hands);
  p.floor = std::move(floor);
  p.pile = std::move(pile);
  p.captured = std::move(captured);
  return p;
}

// A rejected position is recorded as a failure and yields a default Round, so the calling test
// carries on and should not read meaning into later failures.
inline Round position_round(const Position& p, const RoundConfig& config) {
  auto r = round_from_position(test_deck(), config, p);
  EXPECT_TRUE(r) << r.error;
  return r ? *r : Round{};
}

// Three seats unless told otherwise, so a two-seat position has to pass 2.
inline Round position_round(const Position& p, int seats = 3) {
  return position_round(p, config_for(seats));
}

// "capture", "special:jjok", ... in order: enough to pin what a move did.
inline std::vector<std::string> kinds(const boost::json::array& events) {
  std::vector<std::string> out;
  for (const auto& e : events) {
    std::string k(e.at("e").as_string());
    // Special events share one name, so their kind is appended: "special" with kind "jjok" becomes
    // "special:jjok".
    if (k == "special") k += ":" + std::string(e.at("kind").as_string());
    out.push_back(k);
  }
  return out;
}

// The match is exact and special events carry their suffix, so asking for plain "special" finds
// nothing.
inline bool has_kind(const boost::json::array& events, const std::string& kind) {
  for (const auto& k : kinds(events))
    if (k == kind) return true;
  return false;
}

inline Action play(int card, bool shake = false) {
  Action a{ActionType::Play, card};
  a.shake = shake;
  return a;
}
inline Action pick(int card) {
  return {ActionType::Pick, card};
}
// A bomb is named by month, not by card, so the card field keeps its default.
inline Action bomb(int month) {
  Action a{ActionType::Bomb};
  a.month = month;
  return a;
}
inline Action flip() {
  return {ActionType::Flip};
}
inline Action go() {
  return {ActionType::Go};
}
inline Action stop() {
  return {ActionType::Stop};
}

// Applies and expects success.
inline boost::json::array must_apply(Round& r, int seat, const Action& a) {
  // A refusal is recorded without stopping the test, and the events of the refused result are
  // still returned.
  auto res = apply(r, seat, a);
  EXPECT_TRUE(res.ok()) << res.error;
  return res.events_json();
}

}  // namespace drovik::rules::testing
