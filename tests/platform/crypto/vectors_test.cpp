// SHA-256 against FIPS 180-2's examples and HMAC-SHA-256 against RFC 4231's test cases, for
// whichever backend this program was linked with.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/crypto/digest.hpp"
#include "platform/crypto/hex.hpp"

namespace {

std::vector<std::uint8_t> bytes(const std::string& text) {
  return {text.begin(), text.end()};
}

}  // namespace

TEST(Sha256, MatchesTheStandardsExamples) {
  struct Case {
    std::vector<std::uint8_t> message;
    const char* digest;
  };
  const std::vector<Case> cases = {
      {{}, "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {bytes("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      // 56 bytes: the length no longer fits the first block.
      {bytes("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"),
       "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
      {std::vector<std::uint8_t>(1000000, 'a'),
       "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(drovik::crypto::to_hex(drovik::crypto::sha256(c.message)), c.digest)
        << c.message.size() << " bytes";
}

TEST(HmacSha256, MatchesTheRfcTestCases) {
  struct Case {
    std::vector<std::uint8_t> key;
    std::vector<std::uint8_t> message;
    const char* mac;
  };
  const std::vector<Case> cases = {
      {std::vector<std::uint8_t>(20, 0x0b), bytes("Hi There"),
       "b0344c61d8db38535ca8afceaf0bf12b881dc200c9833da726e9376c2e32cff7"},
      {bytes("Jefe"), bytes("what do ya want for nothing?"),
       "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843"},
      // A key longer than the block is hashed first.
      {std::vector<std::uint8_t>(131, 0xaa),
       bytes("Test Using Larger Than Block-Size Key - Hash Key First"),
       "60e431591ee0b67f0d8a26aacbf5b77f8e0bc6213728c5140546040f0ee37f54"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(drovik::crypto::to_hex(drovik::crypto::hmac_sha256(c.key, c.message)), c.mac)
        << c.key.size();
}

TEST(RandomBytes, FillsTheWholeBufferAndNeverRepeats) {
  std::vector<std::uint8_t> a(300), b(300);
  ASSERT_TRUE(drovik::crypto::random_bytes(a));
  ASSERT_TRUE(drovik::crypto::random_bytes(b));
  EXPECT_NE(a, b);
  // The last bytes were written too (a longer buffer than one call of the source gives).
  EXPECT_NE(std::vector<std::uint8_t>(a.begin() + 256, a.end()),
            std::vector<std::uint8_t>(b.begin() + 256, b.end()));
}
