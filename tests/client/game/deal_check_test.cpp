// The client's check of the deal against a scripted server that deals honestly or cheats in
// one way: every cheat is caught and named, the honest round passes every check.

#include <gtest/gtest.h>

#include <algorithm>

#include "client/game/deal_check.hpp"
#include "client/game/deal_order.hpp"
#include "platform/crypto/hex.hpp"
#include "platform/json/loose.hpp"
#include "tests/client/game/cheating_table.hpp"

namespace drovik {
namespace {

using test::ScriptedDeal;
using Cheat = ScriptedDeal::Cheat;

std::vector<bool> bonus_cards() {
  std::vector<bool> out(51, false);
  for (int id = 48; id < 51; ++id) out[static_cast<std::size_t>(id)] = true;
  return out;
}

// Plays the scripted round through a check; the verdict on round 1.
std::optional<DealVerdict> checked(const ScriptedDeal& server, DealCheck& check) {
  std::string my_seed;
  if (auto answer = check.observe(server.waiting())) {
    EXPECT_EQ(json::get_text(*answer, "t"), "seed");
    EXPECT_EQ(json::get_text(*answer, "commit"), server.commitment());
    my_seed = json::get_text(*answer, "seed");
  }
  for (const auto& update : server.round(my_seed)) check.observe(update);
  const DealVerdict* verdict = check.verdict(1);
  if (!verdict) return std::nullopt;
  return *verdict;
}

std::vector<std::string> failed(const DealVerdict& v) {
  std::vector<std::string> out;
  for (const auto& c : v.checks)
    if (!c.ok) out.push_back(c.text);
  return out;
}

TEST(DealCheck, AnHonestDealPassesEveryCheck) {
  DealCheck check(bonus_cards());
  auto verdict = checked(ScriptedDeal(), check);
  ASSERT_TRUE(verdict);
  EXPECT_TRUE(verdict->fair) << ::testing::PrintToString(failed(*verdict));
  std::vector<std::string> texts;
  for (const auto& c : verdict->checks) texts.push_back(c.text);
  EXPECT_EQ(texts, (std::vector<std::string>{
                       "commitment shown before deal", "server seed fits commitment",
                       "your seed went into the deal", "order follows from the seeds",
                       "your hand: 7 cards", "the floor: 6 cards", "from the pile: 2 cards"}));
  EXPECT_EQ(verdict->commitment, ScriptedDeal().commitment());
  ASSERT_EQ(verdict->seeds.size(), 3u);
  EXPECT_EQ(verdict->seeds[0].size(), 32u);
  EXPECT_TRUE(verdict->seeds[1].empty());
}

TEST(DealCheck, EachCheatIsCaughtByItsCheck) {
  // With a wrong seed the client derives an unrelated order, whose first two pile cards are
  // the two turned ones about once in a thousand deals: there the pile check may pass.
  struct Case {
    Cheat cheat;
    std::vector<std::string> caught;
    bool pile_by_chance = false;
  };
  const std::vector<Case> cases = {
      {Cheat::hand, {"your hand: 7 cards"}},
      {Cheat::floor, {"the floor: 6 cards"}},
      {Cheat::turned, {"from the pile: 2 cards"}},
      {Cheat::seed,
       {"server seed fits commitment", "order follows from the seeds", "your hand: 7 cards",
        "the floor: 6 cards"},
       true},
      {Cheat::order, {"order follows from the seeds"}},
      {Cheat::client_seed,
       {"your seed went into the deal", "order follows from the seeds", "your hand: 7 cards",
        "the floor: 6 cards"},
       true},
      {Cheat::late_commitment, {"commitment shown before deal", "server seed fits commitment"}},
  };
  for (const auto& c : cases) {
    DealCheck check(bonus_cards());
    auto verdict = checked(ScriptedDeal(c.cheat), check);
    ASSERT_TRUE(verdict) << static_cast<int>(c.cheat);
    EXPECT_FALSE(verdict->fair) << static_cast<int>(c.cheat);
    std::vector<std::string> caught = failed(*verdict);
    if (c.pile_by_chance) std::erase(caught, std::string("from the pile: 2 cards"));
    EXPECT_EQ(caught, c.caught) << static_cast<int>(c.cheat);
  }
}

TEST(DealCheck, EveryNewCommitmentGetsItsOwnFreshSeedAndARepeatNone) {
  DealCheck check(bonus_cards());
  const ScriptedDeal server;
  auto first = check.observe(server.waiting());
  ASSERT_TRUE(first);
  EXPECT_FALSE(check.observe(server.waiting())) << "the same commitment again";
  auto rounds = server.round(json::get_text(*first, "seed"));
  auto second = check.observe(rounds[0]);  // the deal shows the next deal's commitment
  ASSERT_TRUE(second);
  EXPECT_NE(json::get_text(*second, "commit"), json::get_text(*first, "commit"));
  EXPECT_NE(json::get_text(*second, "seed"), json::get_text(*first, "seed"));
}

TEST(DealCheck, ARoundWhoseDealWasNotSeenGetsNoVerdict) {
  DealCheck check(bonus_cards());
  auto rounds = ScriptedDeal().round("");
  check.observe(rounds[1]);  // came in to watch after the deal
  check.observe(rounds[2]);
  EXPECT_EQ(check.verdict(1), nullptr);
}

TEST(DealOrder, FollowsThePublishedScheme) {
  std::vector<std::uint8_t> seed(32);
  for (std::size_t i = 0; i < seed.size(); ++i) seed[i] = static_cast<std::uint8_t>(i);
  std::vector<std::uint8_t> last(16);
  for (std::size_t i = 0; i < last.size(); ++i) last[i] = static_cast<std::uint8_t>(16 + i);
  // Seat 1 sent no seed and adds nothing.
  const auto digest = deal_order::digest(seed, 7, {std::vector<std::uint8_t>(16, 0xaa), last});
  EXPECT_EQ(crypto::to_hex(digest),
            "5a05d6b8a860f61c4535015d68e206b296d39bbbb687245c19bf5a8e7f68ed30");
  const std::vector<int> expected = {12, 31, 35, 44, 24, 9,  42, 32, 15, 25, 14, 8,  16,
                                     4,  18, 5,  23, 13, 34, 20, 38, 19, 0,  30, 21, 50,
                                     11, 40, 47, 39, 46, 45, 22, 10, 43, 7,  49, 6,  27,
                                     29, 3,  41, 26, 33, 28, 2,  48, 36, 17, 37, 1};
  EXPECT_EQ(deal_order::shuffle(digest, 51), expected);
}

TEST(DealOrder, ABonusCardOnTheFloorIsReplacedFromThePile) {
  // Floor first (a bonus card second), then the hands from the dealer (seat 1) on.
  std::vector<int> order = {0, 48, 1, 2, 3, 4};
  for (int id = 5; id < 48; ++id) order.push_back(id);
  order.push_back(49);
  order.push_back(50);
  const auto laid = deal_order::lay_out(order, 3, 1, bonus_cards());
  EXPECT_EQ(laid.floor, (std::vector<int>{0, 26, 1, 2, 3, 4}));
  EXPECT_EQ(laid.hands[1], (std::vector<int>{5, 6, 7, 8, 9, 10, 11}));
  EXPECT_EQ(laid.hands[0], (std::vector<int>{19, 20, 21, 22, 23, 24, 25}));
  EXPECT_EQ(laid.pile.front(), 27);
  EXPECT_EQ(laid.pile.size(), 51u - 6u - 21u - 1u);
}

}  // namespace
}  // namespace drovik
