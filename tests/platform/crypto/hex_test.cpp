// Hex is how seeds and commitments cross the wire: what comes in is outside input.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/crypto/hex.hpp"

using drovik::crypto::from_hex;
using drovik::crypto::to_hex;

TEST(Hex, BytesGoOutLowerCaseAndComeBackFromEitherCase) {
  // The values cover leading zeros, the step from digit to letter, and both sides of the sign bit.
  const std::vector<std::uint8_t> bytes = {0x00, 0x09, 0x0a, 0x7f, 0x80, 0xff};
  EXPECT_EQ(to_hex(bytes), "00090a7f80ff");
  EXPECT_EQ(from_hex("00090a7f80ff", 6), bytes);
  EXPECT_EQ(from_hex("00090A7F80FF", 6), bytes);
  EXPECT_EQ(to_hex({}), "");
}

TEST(Hex, AnythingButExactlyTheAskedBytesIsRefused) {
  struct Case {
    const char* text;
    std::size_t size;
  };
  // "-1ff" and "0x11" have the right length for 2 bytes, so only a check of each character refuses
  // them.
  for (const Case c : {Case{"0011", 3}, Case{"001122", 2}, Case{"00112", 3}, Case{"0g11", 2},
                       Case{"00 1", 2}, Case{"-1ff", 2}, Case{"0x11", 2}, Case{"", 1}}) {
    EXPECT_FALSE(from_hex(c.text, c.size)) << '"' << c.text << "\" as " << c.size << " bytes";
  }
  // Zero bytes asked for and given is a success with an empty result, not a refusal.
  EXPECT_EQ(from_hex("", 0), std::vector<std::uint8_t>{});
}
