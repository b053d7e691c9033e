// Stored round logs replay to the identical round: a thousand bot rounds, each logged, written
// as JSON, read back and played again through the engine, end with the same result and events.

#include <gtest/gtest.h>

#include "server/bots/bot.hpp"
#include "server/rules/round_log.hpp"
#include "tests/server/rules/deck_fixture.hpp"

namespace drovik::rules {
namespace {

namespace json = boost::json;

// Plays a bot round from the seed, keeping its log and every event it produced.
struct Played {
  // Advanced in place by apply, so after play returns it holds the finished round, or the state at
  // the first refused move.
  Round round;
  // Started from the dealt round before any move, then extended with accepted moves only, as pairs
  // of seat and action.
  RoundLog log;
  json::array events;
};

// The outcome depends on seats and i alone, so a failing round can be rebuilt from the numbers in
// the failure message. For 3 seats and i = 1 the stake is 11, the multiplier 1, the dealer seat 1,
// the balances 37, 138 and 239, and the deal seed 7922.
Played play(int seats, int i) {
  RoundConfig cfg;
  cfg.seats = seats;
  cfg.stake = 10 + i % 7;
  cfg.mult = 1 + (i % 11 == 0);
  cfg.dealer = i % seats;
  // Balances range from 0 to 2999. Round 0 gives seat 0 nothing at all, so payouts are also played
  // with an empty purse.
  for (int s = 0; s < seats; ++s) cfg.balances.push_back((i * 37 + s * 101) % 3000);
  auto dealt = deal_round(testing::test_deck(), cfg, static_cast<std::uint64_t>(i) * 7919 + seats);
  EXPECT_TRUE(dealt) << dealt.error;
  Played p{*dealt, start_log(*dealt), dealt->deal_events};
  std::vector<Bot> bots;
  for (int s = 0; s < seats; ++s) bots.emplace_back(static_cast<std::uint64_t>(i) * 31 + s);
  while (!p.round.over) {
    // Read before apply changes the round, because the log must name the seat that made the move.
    const int seat = p.round.turn;
    const Action a = bots[static_cast<std::size_t>(seat)].choose(seat_view(p.round, seat));
    auto applied = apply(p.round, seat, a);
    EXPECT_TRUE(applied.ok()) << applied.error;
    // A refused move must not reach the log, and going on could ask for the same move again
    // without end.
    if (!applied.ok()) break;
    p.log.moves.emplace_back(seat, a);
    for (const auto& e : applied.events_json()) p.events.push_back(e);
  }
  return p;
}

TEST(RoundReplay, AThousandLoggedRoundsReplayToTheIdenticalResult) {
  for (int seats : {2, 3}) {
    for (int i = 0; i < 500; ++i) {
      const Played p = play(seats, i);
      ASSERT_TRUE(p.round.result) << seats << " seats, round " << i;
      // Through its stored form: JSON text, read back.
      const std::string text = json::serialize(round_log_json(p.log));
      auto log = parse_round_log(json::parse(text));
      ASSERT_TRUE(log) << log.error;
      auto again = replay(testing::test_deck(), *log);
      ASSERT_TRUE(again) << seats << " seats, round " << i << ": " << again.error;
      ASSERT_TRUE(again->result);
      // Comparing the serialized text covers every field that result_json writes, and the order of
      // its keys too.
      EXPECT_EQ(json::serialize(result_json(*again->result)),
                json::serialize(result_json(*p.round.result)))
          << seats << " seats, round " << i;
      // Captures are compared as lists per seat, so the order in which the cards were taken must
      // match as well.
      EXPECT_EQ(again->captured, p.round.captured) << seats << " seats, round " << i;
    }
  }
}

TEST(RoundReplay, ALogOfOtherRulesOrWithARefusedMoveIsRefused) {
  const Played p = play(3, 1);
  ASSERT_FALSE(p.log.moves.empty());
  struct Case {
    const char* name;
    std::function<void(RoundLog&)> change;
    const char* error;
  };
  // Each case spoils one thing in a good log. The wrong seat wraps round the three seats, so 2
  // becomes 0 and stays a real seat. Messages count moves from 1, so moves[0] is "move 1". The
  // first text spells out RULES_VERSION as 1 and must change along with that constant.
  const std::vector<Case> cases = {
      {"another rules version", [](RoundLog& l) { l.rules_version = RULES_VERSION + 1; },
       "the round was played under rules version 2, not 1"},
      {"a move by the wrong seat",
       [](RoundLog& l) { l.moves[0].first = (l.moves[0].first + 1) % 3; }, "move 1 is refused"},
      {"an order missing a card", [](RoundLog& l) { l.order.pop_back(); },
       "the deal order must hold every card exactly once"},
  };
  for (const auto& c : cases) {
    // A fresh copy for each case keeps one change from leaking into the next.
    RoundLog log = p.log;
    c.change(log);
    auto again = replay(testing::test_deck(), log);
    ASSERT_FALSE(again) << c.name;
    // Finding the text at position 0 makes this a prefix test, so the error may go on with further
    // detail.
    EXPECT_EQ(again.error.rfind(c.error, 0), 0u) << c.name << ": " << again.error;
  }
  // Both texts are valid JSON, so the refusal has to come from parse_round_log: first for an
  // object with too little in it, then for something that is no object.
  EXPECT_FALSE(parse_round_log(json::parse(R"({"rules":1})")));
  EXPECT_FALSE(parse_round_log(json::parse("[]")));
}

}  // namespace
}  // namespace drovik::rules
