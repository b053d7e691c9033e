#include <gtest/gtest.h>

#include <algorithm>

#include "server/bots/bot.hpp"
#include "tests/server/rules/round_fixture.hpp"
#include "tests/support/under_sanitizers.hpp"

namespace drovik::rules {
namespace {

using namespace testing;
using namespace testing::id;

constexpr int MATCH_ROUNDS = drovik::test::UNDER_SANITIZERS ? 600 : 3000;

TEST(Bot, BeatsTwoRandomPlayersClearly) {
  int wins = 0;
  for (int i = 0; i < MATCH_ROUNDS; ++i) {
    RoundConfig cfg = config_for(3);
    cfg.dealer = i % 3;
    Round r = *deal_round(test_deck(), cfg, static_cast<std::uint64_t>(i) * 13 + 1);
    const int bot_seat = (i / 3) % 3;
    Bot bot(static_cast<std::uint64_t>(i));
    Rng rng(static_cast<std::uint64_t>(i) + 99);
    while (!r.over) {
      const SeatView v = seat_view(r, r.turn);
      const Action a = r.turn == bot_seat ? bot.choose(v) : random_action(v, rng);
      ASSERT_TRUE(apply(r, r.turn, a).ok());
    }
    wins += r.result->winner == bot_seat;
  }
  // A random player wins about a third; the bot must do clearly better.
  EXPECT_GT(wins, MATCH_ROUNDS * 45 / 100) << wins << " of " << MATCH_ROUNDS;
}

TEST(Bot, TheSameSeedPlaysTheSameRound) {
  auto play_out = [](std::uint64_t seed) {
    Round r = *deal_round(test_deck(), config_for(2), seed);
    std::vector<Bot> bots{Bot(seed), Bot(seed + 1)};
    std::vector<std::string> moves;
    while (!r.over) {
      const Action a = bots[static_cast<std::size_t>(r.turn)].choose(seat_view(r, r.turn));
      moves.push_back(boost::json::serialize(action_json(a)));
      EXPECT_TRUE(apply(r, r.turn, a).ok());
    }
    return moves;
  };
  for (std::uint64_t seed : {1u, 2u, 3u}) EXPECT_EQ(play_out(seed), play_out(seed));
}

TEST(Bot, AViewWithoutItsCountsIsCountedAndPlayedTheSame) {
  for (int seats : {3, 2}) {
    Round r = *deal_round(test_deck(), config_for(seats), 9);
    Bot counted(4), by_hand(4);
    while (!r.over) {
      const SeatView view = seat_view(r, r.turn);
      SeatView bare = view;  // as a caller that fills in the scores but not the counts
      bare.tallies.clear();
      const Action a = counted.choose(view);
      ASSERT_EQ(a, by_hand.choose(bare)) << "seats " << seats;
      ASSERT_TRUE(apply(r, r.turn, a).ok());
    }
  }
}

TEST(Bot, ChoosesFromWhatItMaySeeOnly) {
  // The same own hand, floor and captures; the opponents' hands and the pile differ.
  const Position a =
      pos({{PINE_JUNK_A, CHERRY_JUNK_A, IRIS_JUNK_A}, {MOON, DEER}, {SWALLOW, PAUL_JUNK_A}},
          {PINE_CRANE, CHERRY_JUNK_B, MAPLE_JUNK_A}, {GEESE, RAIN_MAN});
  const Position b =
      pos({{PINE_JUNK_A, CHERRY_JUNK_A, IRIS_JUNK_A}, {GEESE, RAIN_MAN}, {SWALLOW, MOON}},
          {PINE_CRANE, CHERRY_JUNK_B, MAPLE_JUNK_A}, {DEER, PAUL_JUNK_A});
  for (std::uint64_t seed = 0; seed < 20; ++seed) {
    Bot x(seed), y(seed);
    EXPECT_EQ(x.choose(seat_view(position_round(a), 0)), y.choose(seat_view(position_round(b), 0)));
  }
}

Action choice(Round r, int seat = 0) {
  return Bot(5).choose(seat_view(r, seat));
}

TEST(Bot, PrefersTheCapturesThatMatter) {
  // A bright on the floor beats a junk pair.
  EXPECT_EQ(choice(position_round(pos({{CHERRY_JUNK_A, PINE_JUNK_A}, {DEER}, {SWALLOW}},
                                      {CHERRY_JUNK_B, PINE_CRANE}, {MAPLE_JUNK_A}))),
            play(PINE_JUNK_A));
  // Block the third bird of an opponent's godori rather than take a plain junk.
  EXPECT_EQ(choice(position_round(pos({{CHERRY_JUNK_A, PAMPAS_JUNK_A}, {DEER}, {SWALLOW}},
                                      {CHERRY_JUNK_B, GEESE}, {MAPLE_JUNK_A},
                                      {{}, {PLUM_BIRD, WISTERIA_BIRD}, {}}))),
            play(PAMPAS_JUNK_A));
  // Between two floor cards, the double junk.
  Round pick_round = position_round(
      pos({{IRIS_JUNK_A}, {DEER}, {SWALLOW}}, {PAUL_JUNK_A, PAUL_DOUBLE}, {MAPLE_JUNK_A}));
  pick_round.phase = Phase::Pick;
  pick_round.pick = {PAUL_JUNK_A, PAUL_DOUBLE};
  EXPECT_EQ(choice(pick_round), pick(PAUL_DOUBLE));
  // With nothing to take, drop the pine junk nobody can match (the other three are in sight)
  // rather than the geese an opponent needs for its godori.
  EXPECT_EQ(choice(position_round(
                pos({{GEESE, PINE_JUNK_A}, {DEER}, {SWALLOW}}, {MAPLE_JUNK_A}, {IRIS_JUNK_A},
                    {{PINE_CRANE, PINE_RIBBON, PINE_JUNK_B}, {PLUM_BIRD, WISTERIA_BIRD}, {}}))),
            play(PINE_JUNK_A));
}

TEST(Bot, GoesOnWithALeadAndManyCardsAndStopsOtherwise) {
  const struct {
    int seats;
    std::vector<int> hand;
    std::vector<int> rival;  // the best opponent's captures
    ActionType want;
  } cases[] = {
      {2, {DEER, SWALLOW, IRIS_JUNK_A, PEONY_JUNK_A}, {}, ActionType::Go},
      {2, {DEER, SWALLOW}, {}, ActionType::Stop},
      {2,
       {DEER, SWALLOW, IRIS_JUNK_A, PEONY_JUNK_A},
       {PHOENIX, RAIN_MAN, MOON, PEONY_RIBBON, CHRYS_RIBBON, MAPLE_RIBBON},
       ActionType::Stop},
      {3, {DEER, SWALLOW, IRIS_JUNK_A, PEONY_JUNK_A}, {}, ActionType::Go},
      {3, {DEER, SWALLOW, IRIS_JUNK_A, PEONY_JUNK_A}, {PHOENIX, RAIN_MAN, MOON}, ActionType::Stop},
  };
  for (const auto& c : cases) {
    std::vector<std::vector<int>> hands = {c.hand, {MAPLE_JUNK_A}, {MAPLE_JUNK_B}};
    std::vector<std::vector<int>> caps = {
        {PLUM_BIRD, WISTERIA_BIRD, GEESE, PINE_RIBBON, PLUM_RIBBON, CHERRY_RIBBON}, c.rival, {}};
    hands.resize(static_cast<std::size_t>(c.seats));
    caps.resize(static_cast<std::size_t>(c.seats));
    Round r = position_round(pos(hands, {}, {CHRYS_JUNK_A}, caps), c.seats);
    r.phase = Phase::Drovik;
    EXPECT_EQ(choice(r).t, c.want) << c.seats << " seats, " << c.hand.size() << " cards";
  }
}

}  // namespace
}  // namespace drovik::rules
