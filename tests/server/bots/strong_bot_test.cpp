#include <gtest/gtest.h>

#include "server/bots/strong_bot.hpp"
#include "server/bots/trivial_policy.hpp"
#include "tests/server/rules/round_fixture.hpp"

namespace drovik::rules {
namespace {

using namespace testing;
using namespace testing::id;

// Whole rounds between the strong bot and the others, every move checked against the legal
// list: short and from fixed seeds, so it says nothing of strength, only that play goes on.
TEST(StrongBot, PlaysWholeRoundsWithLegalMovesOnly) {
  for (int seats : {3, 2}) {
    for (std::uint64_t i = 0; i < 12; ++i) {
      RoundConfig cfg = config_for(seats);
      cfg.dealer = static_cast<int>(i % static_cast<std::uint64_t>(seats));
      Round r = *deal_round(test_deck(), cfg, i * 101 + 5);
      StrongBot strong(i);
      Bot easy(i + 1);
      int moves = 0;
      while (!r.over) {
        ASSERT_LT(++moves, 400);
        const SeatView v = seat_view(r, r.turn);
        const Action a = r.turn == 0   ? strong.choose(v)
                         : r.turn == 1 ? easy.choose(v)
                                       : trivial_action(v);
        const auto res = apply(r, r.turn, a);
        ASSERT_TRUE(res.ok()) << res.error << ": " << boost::json::serialize(action_json(a));
      }
      ASSERT_TRUE(r.result);
    }
  }
}

TEST(StrongBot, TheSameSeedAndViewGiveTheSameMove) {
  for (std::uint64_t seed : {1u, 2u, 3u}) {
    const Round r = *deal_round(test_deck(), config_for(3), seed);
    const SeatView v = seat_view(r, r.turn);
    EXPECT_EQ(StrongBot(seed).choose(v), StrongBot(seed).choose(v));
  }
}

TEST(StrongBot, ChoosesFromWhatItMaySeeOnly) {
  // The same own hand, floor and captures; the opponents' hands and the pile differ.
  const Position a =
      pos({{PINE_JUNK_A, CHERRY_JUNK_A, IRIS_JUNK_A}, {MOON, DEER}, {SWALLOW, PAUL_JUNK_A}},
          {PINE_CRANE, CHERRY_JUNK_B, MAPLE_JUNK_A}, {GEESE, RAIN_MAN});
  const Position b =
      pos({{PINE_JUNK_A, CHERRY_JUNK_A, IRIS_JUNK_A}, {GEESE, RAIN_MAN}, {SWALLOW, MOON}},
          {PINE_CRANE, CHERRY_JUNK_B, MAPLE_JUNK_A}, {DEER, PAUL_JUNK_A});
  for (std::uint64_t seed = 0; seed < 10; ++seed)
    EXPECT_EQ(StrongBot(seed).choose(seat_view(position_round(a), 0)),
              StrongBot(seed).choose(seat_view(position_round(b), 0)));
}

TEST(StrongBot, TakesTheBrightThatWinsTheRound) {
  // Two brights held; the third lies on the floor beside a junk pair. Taking it reaches the
  // threshold at once.
  const Round r = position_round(
      pos({{MOON, CHERRY_JUNK_A, IRIS_JUNK_A},
           {DEER, PEONY_JUNK_A, CLOVER_JUNK_A},
           {SWALLOW, MAPLE_JUNK_B, CHRYS_JUNK_A}},
          {PAMPAS_JUNK_A, CHERRY_JUNK_B, MAPLE_JUNK_A},
          {PAUL_JUNK_A, PAUL_JUNK_B, RAIN_RIBBON, PEONY_JUNK_B, CLOVER_JUNK_B, CHRYS_JUNK_B},
          {{PINE_CRANE, CHERRY_BRIGHT}, {}, {}}));
  for (std::uint64_t seed = 0; seed < 5; ++seed)
    EXPECT_EQ(StrongBot(seed).choose(seat_view(r, 0)), play(MOON));
}

TEST(StrongBot, StopsWhenAGoCanOnlyLose) {
  // Seat 0 holds three brights and one card; seat 1 is one junk short of winning on junk with
  // the pile's top card its match. A GO risks go-bak for one more point.
  Round r = position_round(pos({{IRIS_JUNK_A, PAUL_JUNK_A}, {PEONY_JUNK_A, MAPLE_JUNK_A}},
                               {CLOVER_JUNK_A}, {PEONY_JUNK_B, MAPLE_JUNK_B, CHRYS_JUNK_A},
                               {{PINE_CRANE, CHERRY_BRIGHT, MOON},
                                {PINE_JUNK_A, PINE_JUNK_B, PLUM_JUNK_A, PLUM_JUNK_B, CHERRY_JUNK_A,
                                 CHERRY_JUNK_B, WISTERIA_JUNK_A, WISTERIA_JUNK_B, IRIS_JUNK_B,
                                 PHOENIX, RAIN_MAN, SWALLOW, DEER, GEESE}}),
                           2);
  r.phase = Phase::Drovik;
  r.threshold = 3;
  for (std::uint64_t seed = 0; seed < 5; ++seed)
    EXPECT_EQ(StrongBot(seed).choose(seat_view(r, 0)).t, ActionType::Stop);
}

TEST(TrivialPolicy, PlaysAMatchGoesOnceThenStops) {
  const Round r = position_round(
      pos({{IRIS_JUNK_A, PINE_JUNK_A}, {DEER}, {SWALLOW}}, {PINE_CRANE}, {MAPLE_JUNK_A}));
  EXPECT_EQ(trivial_action(seat_view(r, 0)), legal(r, 0)[1]);
  Round d = r;
  d.phase = Phase::Drovik;
  EXPECT_EQ(trivial_action(seat_view(d, 0)).t, ActionType::Go);
  d.go[0] = 1;
  EXPECT_EQ(trivial_action(seat_view(d, 0)).t, ActionType::Stop);
}

}  // namespace
}  // namespace drovik::rules
