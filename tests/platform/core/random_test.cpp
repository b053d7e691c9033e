/*
 * Checks the random generator for its exact sequence, its repeatability by seed and the limits of
 * its integers and floats. Every generator here starts from a fixed seed, so a run draws the same
 * numbers each time and the statistical bounds do not fail by chance.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <vector>

#include "platform/core/random.hpp"

namespace drovik::core {
namespace {

TEST(SeededRandom, MatchesThePublishedPcg32Sequence) {
  // The reference generator's demo: seed 42, sequence 54.
  SeededRandom rng(42, 54);
  const std::uint32_t expected[] = {0xa15c02b7, 0x7b47f409, 0xba1d3330,
                                    0x83d2f293, 0xbfa4784b, 0xcbed606e};
  // Each value depends on the state the previous one left, so six in a row check the state step as
  // well as the output.
  for (std::uint32_t value : expected) EXPECT_EQ(rng.next_u32(), value);
}

TEST(SeededRandom, SameSeedSameNumbersDifferentSeedDifferentNumbers) {
  SeededRandom a(7);
  SeededRandom b(7);
  SeededRandom c(8);
  int same_as_c = 0;
  for (int i = 0; i < 100; ++i) {
    const int x = a.next_int(0, 1000000);
    EXPECT_EQ(x, b.next_int(0, 1000000));
    // Among 1000001 possible values a chance match is rare, but the limit of 3 still tolerates one
    // or two.
    if (x == c.next_int(0, 1000000)) ++same_as_c;
  }
  EXPECT_LT(same_as_c, 3);
}

TEST(SeededRandom, IntegersStayInRangeAndReachBothEnds) {
  struct Case {
    int lo;
    int hi;
  };
  // Reversed bounds mean the same range, so 6..1 acts as 1..6, and 5..5 can only give 5.
  for (const Case c : {Case{1, 6}, Case{6, 1}, Case{-3, 3}, Case{5, 5}}) {
    SeededRandom rng(1234);
    const int lo = std::min(c.lo, c.hi);
    const int hi = std::max(c.lo, c.hi);
    std::vector<int> seen(hi - lo + 1, 0);
    for (int i = 0; i < 2000; ++i) {
      const int x = rng.next_int(c.lo, c.hi);
      ASSERT_GE(x, lo);
      ASSERT_LE(x, hi);
      // For -3..3 there are 7 slots, and -3 lands in slot 0.
      ++seen[x - lo];
    }
    for (int count : seen) EXPECT_GT(count, 0) << c.lo << ".." << c.hi;
  }
  SeededRandom wide(99);
  for (int i = 0; i < 100; ++i) wide.next_int(INT_MIN, INT_MAX);  // no overflow (UBSan watches)
}

TEST(SeededRandom, FloatsAreInTheHalfOpenUnitRange) {
  SeededRandom rng(5);
  double low = 1.0;
  double high = 0.0;
  for (int i = 0; i < 10000; ++i) {
    const double x = rng.next_float();
    ASSERT_GE(x, 0.0);
    ASSERT_LT(x, 1.0);
    low = std::min(low, x);
    high = std::max(high, x);
  }
  // Of 10000 draws about 100 should fall into each outer hundredth.
  EXPECT_LT(low, 0.01);
  EXPECT_GT(high, 0.99);
}

TEST(GlobalRandom, SeedingMakesItRepeatable) {
  seed_random(77);
  const int a = random_int(0, 1 << 30);
  const double b = random_float();
  // Seeding again rewinds the shared generator, so the draws must repeat in the same order.
  seed_random(77);
  EXPECT_EQ(random_int(0, 1 << 30), a);
  EXPECT_EQ(random_float(), b);
}

}  // namespace
}  // namespace drovik::core
