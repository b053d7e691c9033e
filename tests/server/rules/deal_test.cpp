/*
 * Checks how a round is set up, from a seed, from a chosen card order or from a given position,
 * and which inputs are refused. A chosen order is read as the floor first, then the hands
 * beginning with the dealer's, then the pile. order_starting completes such an order, so a test
 * names only the cards it depends on. The seeded tests rely on the seed alone fixing the result,
 * redeals included. Refusals come back as an empty result, for most of which only the failure is
 * checked.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/server/rules/round_fixture.hpp"

namespace drovik::rules {
namespace {

using namespace testing;
using namespace testing::id;

// The given cards first, then every other card in id order.
std::vector<int> order_starting(std::vector<int> first) {
  // The deck's ids run from 0 to 50. With an empty start the result is plain id order, a valid
  // order in itself.
  for (int i = 0; i < 51; ++i)
    if (std::find(first.begin(), first.end(), i) == first.end()) first.push_back(i);
  return first;
}

// Captured cards are counted too, because a bonus card on the floor is already captured during the
// deal. A sum other than 51 means that cards were lost or doubled.
std::size_t total_cards(const Round& r) {
  std::size_t n = r.floor.size() + r.pile.size();
  for (const auto& h : r.hands) n += h.size();
  for (const auto& c : r.captured) n += c.size();
  return n;
}

TEST(Deal, HandsFloorAndPileHaveTheTableSizes) {
  const struct {
    int seats;
    std::size_t hand, floor, threshold;
  } cases[] = {{3, 7, 6, 3}, {2, 10, 8, 7}};
  // Three hands of 7 and a floor of 6 use 27 cards, two hands of 10 and a floor of 8 use 28. The
  // pile has no size of its own here, since replacing a bonus card on the floor takes from it; the
  // total covers it.
  for (const auto& c : cases) {
    for (std::uint64_t seed = 0; seed < 50; ++seed) {
      auto r = deal_round(test_deck(), config_for(c.seats), seed);
      ASSERT_TRUE(r) << r.error;
      for (const auto& h : r->hands) EXPECT_EQ(h.size(), c.hand);
      EXPECT_EQ(r->floor.size(), c.floor);
      EXPECT_EQ(total_cards(*r), 51u);
      EXPECT_EQ(r->threshold, static_cast<int>(c.threshold));
      for (int id : r->floor) EXPECT_FALSE(test_deck()->card(id).bonus);
      // True for these fifty seeds; a redeal would put its own event first.
      EXPECT_EQ(r->deal_events[0].at("e"), "deal");
    }
  }
}

TEST(Deal, TheSameSeedDealsTheSameRound) {
  const auto a = deal_round(test_deck(), config_for(3), 42);
  const auto b = deal_round(test_deck(), config_for(3), 42);
  const auto c = deal_round(test_deck(), config_for(3), 43);
  EXPECT_EQ(a->hands, b->hands);
  EXPECT_EQ(a->pile, b->pile);
  // The caller passes no mission to deal_round, so it has to repeat with the seed just as the
  // cards do.
  EXPECT_EQ(a->mission, b->mission);
  EXPECT_NE(a->hands, c->hands);
}

TEST(Deal, TheDealerLeadsAndABonusOnTheFloorGoesToTheDealer) {
  RoundConfig cfg = config_for(3);
  cfg.dealer = 2;
  // Six floor cards lead, the bonus card among them. Index 6 then starts the dealer's hand, and
  // index 6 + 21 = 27 starts the pile, after three hands of seven.
  const auto order =
      order_starting({BONUS_2A, PINE_CRANE, PLUM_BIRD, CHERRY_BRIGHT, WISTERIA_BIRD, PEONY_ANIMAL});
  auto r = deal_from_order(test_deck(), cfg, order, Mission{2, {}, "godori"});
  ASSERT_TRUE(r) << r.error;
  EXPECT_EQ(r->turn, 2);
  EXPECT_EQ(r->captured[2], (std::vector<int>{BONUS_2A}));
  EXPECT_EQ(r->floor.size(), 6u);
  // The first pile card took the bonus card's place.
  EXPECT_EQ(r->floor[0], order[6 + 21]);
  EXPECT_EQ(r->hands[2][0], order[6]);
  EXPECT_EQ(kinds(r->deal_events), (std::vector<std::string>{"deal", "bonus"}));
  EXPECT_EQ(r->deal_events[1].at("seat"), 2);
  // The mission's card list is empty, so the event has no key for it.
  EXPECT_EQ(r->deal_events[0].at("mission"),
            (boost::json::object{{"mult", 2}, {"combo", "godori"}}));
}

TEST(Deal, ChongtongEndsTheRoundAtOnceForThatHand) {
  // Floor of six months, then the dealer's hand holding all four pine cards.
  const auto order =
      order_starting({PLUM_BIRD, CHERRY_BRIGHT, WISTERIA_BIRD, IRIS_ANIMAL, PEONY_ANIMAL,
                      CLOVER_ANIMAL, PINE_CRANE, PINE_RIBBON, PINE_JUNK_A, PINE_JUNK_B});
  auto r = deal_from_order(test_deck(), config_for(3), order, Mission{2, {}, "gwang"});
  ASSERT_TRUE(r) << r.error;
  EXPECT_TRUE(r->over);
  EXPECT_EQ(kinds(r->deal_events),
            (std::vector<std::string>{"deal", "special:chongtong", "stop", "result"}));
  EXPECT_EQ(r->deal_events[2].at("reason"), "chongtong");
  EXPECT_EQ(r->result->winner, 0);
  EXPECT_EQ(r->result->reason, "chongtong");
  // The two losses add up to the win, though no captured cards were scored and the breakdown below
  // has no parts.
  EXPECT_EQ(r->result->coins, (std::vector<long long>{200, -100, -100}));
  const auto j = result_json(*r->result);
  EXPECT_EQ(j.at("breakdown").at("parts"), boost::json::object{});
  EXPECT_TRUE(legal(*r, 0).empty());
}

// The month with four cards on the floor, 0 when none.
int month_of_four(const Round& r) {
  // Thirteen slots let months 1 to 12 be used as indexes directly.
  int count[13] = {};
  for (int id : r.floor)
    if (++count[test_deck()->month(id)] == 4) return test_deck()->month(id);
  return 0;
}

TEST(Deal, FourOfAMonthOnTheFloorIsDealtAgainFromTheSameSeed) {
  // Seeds whose first shuffles lay a whole month on the floor (found once, kept fixed).
  const struct {
    int seats;
    std::uint64_t seed;
    std::vector<std::string> events;
    std::vector<int> dead_months;
  } cases[] = {
      {3, 2787, {"redeal", "deal"}, {2}},
      {2, 450, {"redeal", "deal"}, {4}},
      {2, 107892, {"redeal", "redeal", "deal"}, {}},
  };
  // The listed months belong to the redeal events, in order. The last case lists none, so only its
  // two redeals are checked, not their months.
  for (const auto& c : cases) {
    const auto r = deal_round(test_deck(), config_for(c.seats), c.seed);
    ASSERT_TRUE(r) << r.error;
    const auto ev = kinds(r->deal_events);
    ASSERT_GE(ev.size(), c.events.size());
    // Only the leading events are compared, because others, such as a bonus, may follow the deal.
    EXPECT_EQ(std::vector<std::string>(ev.begin(), ev.begin() + static_cast<long>(c.events.size())),
              c.events)
        << "seed " << c.seed;
    for (std::size_t i = 0; i < c.dead_months.size(); ++i)
      EXPECT_EQ(r->deal_events[i].at("month"), c.dead_months[i]);
    // The round played is a live one of the usual sizes, and the seed alone fixes it.
    EXPECT_EQ(month_of_four(*r), 0);
    EXPECT_EQ(total_cards(*r), 51u);
    EXPECT_EQ(r->floor.size(), c.seats == 2 ? 8u : 6u);
    // Comparing the events as well shows that the abandoned deals repeat too, not just the final
    // one.
    const auto again = deal_round(test_deck(), config_for(c.seats), c.seed);
    EXPECT_EQ(again->hands, r->hands);
    EXPECT_EQ(again->floor, r->floor);
    EXPECT_EQ(again->deal_events, r->deal_events);
  }
}

TEST(Deal, AChosenOrderWithFourOfAMonthOnTheFloorIsRefused) {
  const auto order =
      order_starting({PINE_CRANE, PINE_RIBBON, PINE_JUNK_A, PINE_JUNK_B, PLUM_BIRD, CHERRY_BRIGHT});
  // A chosen order is refused where a seed would be dealt again: there is no other shuffle to turn
  // to.
  const auto r = deal_from_order(test_deck(), config_for(3), order, {});
  EXPECT_FALSE(r);
  EXPECT_NE(r.error.find("four cards of one month"), std::string::npos) << r.error;
}

TEST(Deal, BadConfigurationsAndOrdersAreRefusedWithAReason) {
  RoundConfig four = config_for(3);
  four.seats = 4;
  RoundConfig dealer = config_for(2);
  dealer.dealer = 2;
  RoundConfig balances = config_for(3);
  balances.balances = {1, 2};
  RoundConfig mult = config_for(3);
  mult.mult = 0;
  // Each config breaks one rule: four seats, dealer 2 where the seats are 0 and 1, two balances
  // for three seats, and a multiplier of zero.
  for (const auto& cfg : {four, dealer, balances, mult}) {
    const auto r = deal_round(test_deck(), cfg, 1);
    EXPECT_FALSE(r);
    EXPECT_FALSE(r.error.empty());
  }
  auto twice = order_starting({});
  // The length stays 51 but card 0 appears twice and card 1 is gone, so a check of the length
  // alone would not catch it.
  twice[1] = twice[0];
  EXPECT_FALSE(deal_from_order(test_deck(), config_for(3), twice, {}));
  EXPECT_FALSE(deal_from_order(test_deck(), config_for(3), {1, 2, 3}, {}));
  Position p;
  // A position need not use the whole deck, but it may not hold one card twice, nor, as in the
  // next case, an id outside the deck.
  p.hands = {{PINE_CRANE}, {PINE_CRANE}, {}};
  EXPECT_FALSE(round_from_position(test_deck(), config_for(3), p));
  p.hands = {{PINE_CRANE}, {77}, {}};
  EXPECT_FALSE(round_from_position(test_deck(), config_for(3), p));
}

TEST(Deck, TheCatalogueLoadsAndBrokenOnesAreRefused) {
  const auto deck = test_deck();
  ASSERT_TRUE(deck);
  EXPECT_EQ(deck->cards.size(), 51u);
  EXPECT_EQ(deck->rain_man, RAIN_MAN);
  EXPECT_EQ(deck->godori, (std::vector<int>{PLUM_BIRD, WISTERIA_BIRD, GEESE}));
  const std::pair<const std::vector<int>*, NamedSet> sets[] = {
      {&deck->godori, NamedSet::Godori},
      {&deck->hongdan, NamedSet::Hongdan},
      {&deck->cheongdan, NamedSet::Cheongdan},
      {&deck->chodan, NamedSet::Chodan}};
  // The loop over the sets proves that each listed card carries its mark; counting the marks over
  // the whole deck proves that no other card does. Four sets of three give 12.
  int in_sets = 0;
  for (const auto& [ids, set] : sets)
    for (int id : *ids) EXPECT_EQ(deck->card(id).set, set) << id;
  for (const auto& c : deck->cards) in_sets += c.set != NamedSet::None ? 1 : 0;
  EXPECT_EQ(in_sets, 12) << "a card outside the named sets is marked as in one";
  EXPECT_TRUE(deck->card(SAKE).sake);
  EXPECT_EQ(deck->card(BONUS_3).pi, 3);
  // Goes from text that is no JSON, through wrong shapes and a card lacking fields, to decks of a
  // single card, the last with id 5 in first place.
  for (const char* text : {"", "[]", "{\"cards\":3}", "{\"cards\":[{\"id\":0}]}",
                           "{\"cards\":[{\"id\":0,\"month\":1,\"kind\":\"gwang\"}]}",
                           "{\"cards\":[{\"id\":5,\"month\":1,\"kind\":\"gwang\"}]}"})
    EXPECT_FALSE(load_deck(text)) << text;
}

}  // namespace
}  // namespace drovik::rules
