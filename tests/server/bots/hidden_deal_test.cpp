#include "server/bots/hidden_deal.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "tests/server/rules/round_fixture.hpp"

namespace drovik::rules {
namespace {

using namespace testing;
using namespace testing::id;

// Seat 0's view of a late Matgo position: three cards each, four on the floor, five in the
// pile, every other card captured by seat 1. Seat 0 cannot see eight cards.
SeatView matgo_view() {
  Position p = pos({{PINE_JUNK_A, CHERRY_JUNK_A, IRIS_JUNK_A}, {MOON, DEER, PLUM_JUNK_A}},
                   {PINE_CRANE, CHERRY_JUNK_B, MAPLE_JUNK_A, PLUM_BIRD},
                   {GEESE, RAIN_MAN, PLUM_JUNK_B, PLUM_RIBBON, CLOVER_JUNK_A}, {{}, {}});
  std::vector<char> placed(test_deck()->cards.size(), 0);
  for (const auto* ids : {&p.hands[0], &p.hands[1], &p.floor, &p.pile})
    for (int id : *ids) placed[static_cast<std::size_t>(id)] = 1;
  for (std::size_t id = 0; id < placed.size(); ++id)
    if (!placed[id]) p.captured[1].push_back(static_cast<int>(id));
  return seat_view(position_round(p, 2), 0);
}

int of_month(const SeatView& v, const std::vector<int>& ids, int month) {
  return static_cast<int>(
      std::count_if(ids.begin(), ids.end(), [&](int id) { return v.deck->month(id) == month; }));
}

TEST(HiddenDeal, EverySampleDealsTheUnseenCardsOnceEach) {
  const SeatView v = matgo_view();
  HiddenDeal deal(v);
  ASSERT_TRUE(deal.possible());
  std::vector<int> unseen = {MOON,     DEER,        PLUM_JUNK_A, GEESE,
                             RAIN_MAN, PLUM_JUNK_B, PLUM_RIBBON, CLOVER_JUNK_A};
  std::sort(unseen.begin(), unseen.end());
  Rng rng(3);
  for (int k = 0; k < 50; ++k) {
    std::vector<int> got = deal.sample(rng);
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, unseen);
  }
}

TEST(HiddenDeal, ASeatThatPassedAMonthRarelyHoldsItInTheSamples) {
  // Three of the eight unseen cards are plums; the opponent holds three cards. With no sign,
  // about two samples in three give it a plum; once it played past a plum on the floor, few do,
  // and when every unseen card is of a month it passed, its hand is still filled.
  const int plum = 2;
  const struct {
    unsigned passed;
    double most, least;  // bounds on the share of samples giving seat 1 a plum
  } cases[] = {
      {0, 1.0, 0.55},
      {1u << plum, 0.35, 0.0},
      {~0u, 1.0, 0.55},
  };
  for (const auto& c : cases) {
    SeatView v = matgo_view();
    v.passed_months = {0, c.passed};
    HiddenDeal deal(v);
    Rng rng(11);
    const int samples = 2000;
    int with_plum = 0;
    for (int k = 0; k < samples; ++k) {
      const auto& hidden = deal.sample(rng);
      ASSERT_EQ(hidden.size(), 8u);
      const std::vector<int> hand(hidden.begin(), hidden.begin() + 3);
      with_plum += of_month(v, hand, plum) > 0;
    }
    const double share = static_cast<double>(with_plum) / samples;
    EXPECT_LE(share, c.most) << c.passed;
    EXPECT_GE(share, c.least) << c.passed;
  }
}

TEST(HiddenDeal, AViewThatHoldsMoreHiddenCardsThanItCannotSeeHasNothingToSample) {
  SeatView v = matgo_view();
  v.pile = 6;
  EXPECT_FALSE(HiddenDeal(v).possible());
  v = matgo_view();
  v.pile = 2;  // a built position may leave cards out of play: the samples deal fewer
  HiddenDeal fewer(v);
  Rng rng(5);
  ASSERT_TRUE(fewer.possible());
  EXPECT_EQ(fewer.sample(rng).size(), 5u);
}

}  // namespace
}  // namespace drovik::rules
