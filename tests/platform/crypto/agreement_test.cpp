// The portable implementation agrees with the backend this build chose (OpenSSL on the desktop)
// at every message length around the block and padding boundaries, and for long keys.

#include <gtest/gtest.h>

#include <vector>

#include "platform/crypto/digest.hpp"
#include "platform/crypto/portable_digest.hpp"

TEST(PortableDigest, AgreesWithTheChosenBackendAtEveryLengthUpTo300) {
  std::vector<std::uint8_t> message;
  for (std::size_t n = 0; n <= 300; ++n) {
    EXPECT_EQ(drovik::crypto::portable::sha256(message), drovik::crypto::sha256(message)) << n;
    EXPECT_EQ(drovik::crypto::portable::hmac_sha256(message, message),
              drovik::crypto::hmac_sha256(message, message))
        << n;
    message.push_back(static_cast<std::uint8_t>(n * 7 + 1));
  }
}
