// The shuffle of a committed deal, pinned to the bytes docs/fairness.md states: a change here is
// a change of the published scheme, which every checker out there would then refuse.

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

#include "platform/crypto/hex.hpp"
#include "server/fair/deck_order.hpp"

using namespace drovik::server::fair;
namespace crypto = drovik::crypto;

namespace {

// Pins the two steps from seeds to cards: deal_digest folds the server seed, a number and the
// seats' seeds into a digest, and deck_order turns that digest into an order of the deck. One test
// compares both steps with fixed values, the other changes one input at a time and checks that the
// order changes yet stays complete.
Digest counting_seed() {
  Digest seed{};
  std::iota(seed.begin(), seed.end(), std::uint8_t{0});
  return seed;
}

// Byte i is first + step * i, cut to eight bits: (0xaa, 0) repeats one byte, (16, 1) counts up
// from 16.
ClientSeed filled(std::uint8_t first, std::uint8_t step) {
  ClientSeed seed{};
  for (std::size_t i = 0; i < seed.size(); ++i)
    seed[i] = static_cast<std::uint8_t>(first + step * i);
  return seed;
}

}  // namespace

TEST(DeckOrder, FollowsThePublishedScheme) {
  const Digest seed = counting_seed();
  EXPECT_EQ(crypto::to_hex(crypto::sha256(seed)),
            "630dcd2966c4336691125448bbb25b4ff412a49c732db2c8abc1b8581bd710dd");
  // Seat 1 sent no seed: it adds nothing to the message.
  const Digest digest = deal_digest(seed, 7, {filled(0xaa, 0), std::nullopt, filled(16, 1)});
  // The digest is checked apart from the order, so a failure tells which of the two steps has
  // changed.
  EXPECT_EQ(crypto::to_hex(digest),
            "5a05d6b8a860f61c4535015d68e206b296d39bbbb687245c19bf5a8e7f68ed30");
  const std::vector<int> expected = {12, 31, 35, 44, 24, 9,  42, 32, 15, 25, 14, 8,  16,
                                     4,  18, 5,  23, 13, 34, 20, 38, 19, 0,  30, 21, 50,
                                     11, 40, 47, 39, 46, 45, 22, 10, 43, 7,  49, 6,  27,
                                     29, 3,  41, 26, 33, 28, 2,  48, 36, 17, 37, 1};
  EXPECT_EQ(deck_order(digest, 51), expected);
}

TEST(DeckOrder, EveryInputChangesTheOrderAndEveryOrderIsTheWholeDeck) {
  const Digest seed = counting_seed();
  Digest other_seed = seed;
  // Flips a single bit: the last byte goes from 31 to 30.
  other_seed[31] ^= 1;
  const auto base = deck_order(deal_digest(seed, 1, {filled(1, 3), std::nullopt}), 51);
  // Each entry differs from base in one input: the server seed, the number, the first client seed,
  // or that seed being absent.
  const std::vector<std::vector<int>> changed = {
      deck_order(deal_digest(other_seed, 1, {filled(1, 3), std::nullopt}), 51),
      deck_order(deal_digest(seed, 2, {filled(1, 3), std::nullopt}), 51),
      deck_order(deal_digest(seed, 1, {filled(2, 3), std::nullopt}), 51),
      deck_order(deal_digest(seed, 1, {std::nullopt, std::nullopt}), 51),
  };
  for (const auto& order : changed) EXPECT_NE(order, base);
  // Taken by value, since sorting must not disturb the list. Sorted, an order must read 0 to 50,
  // which rules out a card missing or dealt twice.
  for (auto order : changed) {
    std::sort(order.begin(), order.end());
    std::vector<int> all(51);
    std::iota(all.begin(), all.end(), 0);
    EXPECT_EQ(order, all);
  }
}
