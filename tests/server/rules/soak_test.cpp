// Bot-only rounds with every invariant checked after every move.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "server/bots/bot.hpp"
#include "server/rules/round.hpp"
#include "tests/server/rules/deck_fixture.hpp"
#include "tests/support/under_sanitizers.hpp"

namespace drovik::rules {
namespace {

// Under the sanitizers a round costs some twenty times more: the suite plays a few hundred there,
// and tests/soak/rules_soak plays as many as asked in both builds.
constexpr int DEFAULT_ROUNDS = drovik::test::UNDER_SANITIZERS ? 300 : 20000;

// DROVIK_SOAK_ROUNDS overrides the count per table size.
int rounds_to_play() {
  // An unset variable, text that is not a number, zero and negative values all end in the default,
  // so the variable cannot switch the soak off.
  const char* env = std::getenv("DROVIK_SOAK_ROUNDS");
  const int n = env ? std::atoi(env) : 0;
  return n > 0 ? n : DEFAULT_ROUNDS;
}

// Every card lies in exactly one place.
::testing::AssertionResult cards_once(const Round& r) {
  // Card ids index this tally directly, so they must run from 0 to one less than the deck size.
  std::vector<int> seen(r.deck->cards.size(), 0);
  auto count = [&](const std::vector<int>& ids) {
    for (int id : ids) ++seen[static_cast<std::size_t>(id)];
  };
  for (const auto& h : r.hands) count(h);
  for (const auto& c : r.captured) count(c);
  count(r.floor);
  count(r.pile);
  // A count of 0 is a card that got lost in a move, and 2 or more is one that was copied without
  // being removed from its old place.
  for (std::size_t id = 0; id < seen.size(); ++id)
    if (seen[id] != 1)
      return ::testing::AssertionFailure() << "card " << id << " appears " << seen[id] << " times";
  return ::testing::AssertionSuccess();
}

// The score card recounted from the captures by hand.
::testing::AssertionResult scores_agree(const Round& r) {
  for (int s = 0; s < r.seats; ++s) {
    const auto& caps = r.captured[static_cast<std::size_t>(s)];
    const ScoreCard sc = score_captures(*r.deck, caps);
    int gwang = 0, yeol = 0, tti = 0, pi = 0;
    for (int id : caps) {
      const Card& c = r.deck->card(id);
      // The cup has to be tested before the kind, or it would be tallied by its kind even when
      // scored as junk. Its place is taken from the score card, so this recount checks the counts
      // that follow from the choice, not the choice itself.
      if (c.sake)
        (sc.sake_as_pi ? pi += 2 : ++yeol);
      else if (c.kind == Kind::Gwang)
        ++gwang;
      else if (c.kind == Kind::Yeol)
        ++yeol;
      else if (c.kind == Kind::Tti)
        ++tti;
      else
        pi += c.pi;
    }
    // The total must be exactly the sum of the parts, with nothing added outside the breakdown.
    int sum = 0;
    for (const auto& [k, v] : sc.parts) sum += v;
    if (sc.gwang != gwang || sc.yeol != yeol || sc.tti != tti || sc.pi != pi || sc.total != sum)
      return ::testing::AssertionFailure() << "seat " << s << " score disagrees with captures";
    // The JSON sent to a seat carries its own counts, so they are checked against the same
    // recount.
    const auto v = view(r, s);
    const auto& counts = v.at("scores").as_array()[static_cast<std::size_t>(s)].at("counts");
    if (counts.at("pi").as_int64() != pi || counts.at("gwang").as_int64() != gwang)
      return ::testing::AssertionFailure() << "seat " << s << " view counts disagree";
  }
  return ::testing::AssertionSuccess();
}

// The move is one the legal list offers; a play may add a shake only where the entry allows it.
::testing::AssertionResult offered(const std::vector<Action>& legal, const Action& a) {
  for (const Action& l : legal) {
    // The chosen action must repeat a legal entry in all four fields, can_shake included. The
    // shake flag is left out of the match so that a forbidden shake gets its own message below.
    if (l.t != a.t || l.card != a.card || l.month != a.month || l.can_shake != a.can_shake)
      continue;
    if (a.shake && !l.can_shake)
      return ::testing::AssertionFailure() << "a shake on a card that cannot be shaken";
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure()
         << "a move outside the legal list: " << boost::json::serialize(action_json(a));
}

::testing::AssertionResult settled(const Round& r) {
  // Tested first because everything after it reads the result.
  if (!r.result) return ::testing::AssertionFailure() << "finished round without result";
  const auto& res = *r.result;
  long long sum = 0;
  for (long long c : res.coins) sum += c;
  // Coins only move between seats, so whatever the losers pay must equal what the winner gets.
  if (sum != 0) return ::testing::AssertionFailure() << "payouts sum to " << sum;
  for (int s = 0; s < r.seats; ++s) {
    const long long c = res.coins[static_cast<std::size_t>(s)];
    // A seat may lose everything but no more: with a balance of 37, a payout of -37 passes and -38
    // fails.
    if (c < 0 && -c > r.config.balances[static_cast<std::size_t>(s)])
      return ::testing::AssertionFailure() << "seat " << s << " paid beyond its balance";
    // Together with the zero sum, this forces every payout to zero when no seat is the winner.
    if (s != res.winner && c > 0) return ::testing::AssertionFailure() << "a loser gained";
  }
  // The doubling builds on the multiplier of this round, so a nagari in a round played at 2 must
  // hand on 4.
  if (res.nagari && res.next_mult != 2 * r.config.mult)
    return ::testing::AssertionFailure() << "nagari did not double the next round";
  return ::testing::AssertionSuccess();
}

// Plays rounds that depend on seats and i alone, so the round number in a message is enough to
// repeat it. For 2 seats and i = 11 the stake is 14, the multiplier 2, the dealer seat 1, the
// balances 407 and 508, and the deal seed 87111. A failed ASSERT returns from here, so the first
// broken round ends the run for that table size.
void soak(int seats) {
  const int rounds = rounds_to_play();
  int nagari = 0;
  for (int i = 0; i < rounds; ++i) {
    RoundConfig cfg;
    cfg.seats = seats;
    cfg.stake = 10 + i % 7;
    cfg.mult = 1 + (i % 11 == 0);
    cfg.dealer = i % seats;
    for (int s = 0; s < seats; ++s) cfg.balances.push_back((i * 37 + s * 101) % 3000);
    auto dealt =
        deal_round(testing::test_deck(), cfg, static_cast<std::uint64_t>(i) * 7919 + seats);
    ASSERT_TRUE(dealt) << dealt.error;
    Round r = *dealt;
    std::vector<Bot> bots;
    for (int s = 0; s < seats; ++s) bots.emplace_back(static_cast<std::uint64_t>(i) * 31 + s);
    // Checked before any move, so a bad deal is not blamed on the first move.
    ASSERT_TRUE(cards_once(r)) << "seed " << i;
    int moves = 0;
    while (!r.over) {
      // Turns a round that never finishes into a failure instead of a hang. The count rises before
      // the test, so at most 399 moves are played.
      ASSERT_LT(++moves, 400) << "round " << i << " does not end";
      const SeatView v = seat_view(r, r.turn);
      ASSERT_FALSE(v.legal.empty()) << "round " << i << ": seat at turn has no move";
      const Action a = bots[static_cast<std::size_t>(r.turn)].choose(v);
      // Must come before apply, since the list describes the position the bot chose from.
      ASSERT_TRUE(offered(v.legal, a)) << "round " << i << " move " << moves;
      const auto res = apply(r, r.turn, a);
      ASSERT_TRUE(res.ok()) << "round " << i << ": " << res.error;
      ASSERT_TRUE(cards_once(r)) << "round " << i << " move " << moves;
      ASSERT_TRUE(scores_agree(r)) << "round " << i << " move " << moves;
    }
    ASSERT_TRUE(settled(r)) << "round " << i;
    // Adds 1 for a nagari and 0 otherwise. Reading the result is allowed here because settled has
    // just required it.
    nagari += r.result->nagari;
  }
  // Nagari is a rarity, not the usual end of a bot round.
  EXPECT_LT(nagari, rounds / 4);
}

// Each table size has its own test, so a failure at one does not keep the other from running.
TEST(RulesSoak, ThreeSeatBotRoundsKeepEveryInvariant) {
  soak(3);
}
TEST(RulesSoak, TwoSeatBotRoundsKeepEveryInvariant) {
  soak(2);
}

}  // namespace
}  // namespace drovik::rules
