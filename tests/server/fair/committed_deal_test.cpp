// A committed deal takes a client seed only from an account that was sent its commitment, only
// for that commitment, only well-formed, and only once.

#include <gtest/gtest.h>

#include <boost/json.hpp>

#include "platform/crypto/hex.hpp"
#include "server/fair/committed_deal.hpp"

using namespace drovik::server::fair;
namespace crypto = drovik::crypto;

namespace {

// Drives a committed deal through its steps: show the commitment to an account, take that
// account's seed, and finally reveal everything. Each test starts from a deal with the same fixed
// server seed, so results depend only on the calls made. The two client seeds here are different,
// well-formed values of 32 hex digits, which lets a test see whether one has replaced the other.
const std::string SEED_A = "00112233445566778899aabbccddeeff";
const std::string SEED_B = "ffeeddccbbaa99887766554433221100";

CommittedDeal deal() {
  Digest seed{};
  seed.fill(7);
  return CommittedDeal(seed);
}

}  // namespace

TEST(CommittedDeal, TheCommitmentIsTheSha256OfTheSeed) {
  auto d = deal();
  EXPECT_EQ(d.commitment(), crypto::to_hex(crypto::sha256(d.server_seed())));
  // 32 bytes written as two hex digits each.
  EXPECT_EQ(d.commitment().size(), 64u);
}

TEST(CommittedDeal, ASeedCountsOnlyAfterItsCommitmentWasShown) {
  struct Case {
    const char* name;
    bool shown;
    std::string commitment;  // "" for the deal's own
    std::string seed;
    bool taken;
  };
  const std::vector<Case> cases = {
      {"the commitment shown, the right one, 32 hex digits", true, "", SEED_A, true},
      {"upper-case hex", true, "", "00112233445566778899AABBCCDDEEFF", true},
      {"before the commitment was sent", false, "", SEED_A, false},
      {"for another commitment", true, std::string(64, '0'), SEED_A, false},
      {"too short", true, "", SEED_A.substr(2), false},
      {"too long", true, "", SEED_A + "00", false},
      {"not hex", true, "", "zz112233445566778899aabbccddeeff", false},
      {"empty", true, "", "", false},
  };
  for (const auto& c : cases) {
    // A new deal for each case, so a seed taken earlier cannot cause a later refusal.
    auto d = deal();
    if (c.shown) d.shown_to(1);
    const std::string commitment = c.commitment.empty() ? d.commitment() : c.commitment;
    EXPECT_EQ(d.offer(1, commitment, c.seed), c.taken) << c.name;
    // The answer and the state must agree: a refused offer leaves no seed behind.
    EXPECT_EQ(d.seed_of(1).has_value(), c.taken) << c.name;
  }
}

TEST(CommittedDeal, TheFirstSeedStaysAndEachAccountHasItsOwn) {
  auto d = deal();
  d.shown_to(1);
  d.shown_to(2);
  EXPECT_TRUE(d.offer(1, d.commitment(), SEED_A));
  // The offer is valid but for coming second, and its seed differs, so an overwrite would show in
  // the next check.
  EXPECT_FALSE(d.offer(1, d.commitment(), SEED_B));
  EXPECT_EQ(crypto::to_hex(*d.seed_of(1)), SEED_A);
  // Account 2 was shown the commitment but has offered nothing; account 1's seed must not appear
  // as its own.
  EXPECT_FALSE(d.seed_of(2));
  EXPECT_TRUE(d.offer(2, d.commitment(), SEED_B));
  EXPECT_EQ(crypto::to_hex(*d.seed_of(2)), SEED_B);
}

TEST(CommittedDeal, TheRevealHoldsWhatTheChecksNeed) {
  auto d = deal();
  ClientSeed seed{};
  seed.fill(0xab);
  // The first seat has no seed and must appear as null, so that the second seed keeps its position
  // in the list.
  const auto reveal = reveal_json(d, 4, 2, {std::nullopt, seed}, {2, 0, 1});
  EXPECT_EQ(reveal.at("round").to_number<int>(), 4);
  EXPECT_EQ(reveal.at("dealer").to_number<int>(), 2);
  EXPECT_EQ(reveal.at("commit").as_string(), d.commitment());
  EXPECT_EQ(reveal.at("seed").as_string(), crypto::to_hex(d.server_seed()));
  EXPECT_EQ(boost::json::serialize(reveal.at("seeds")),
            R"([null,"abababababababababababababababab"])");
  EXPECT_EQ(boost::json::serialize(reveal.at("order")), "[2,0,1]");
}
