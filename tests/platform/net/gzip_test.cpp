/*
 * Round-trips strings through gzip_compress and gunzip, and checks that bad or oversized input
 * gives no result.
 */
#include "platform/net/gzip.hpp"

#include <gtest/gtest.h>

#include "tests/platform/support/test_servers.hpp"

namespace drovik::net {
namespace {

TEST(Gunzip, RoundTripsAndJoinsMembers) {
  std::string text;
  for (int i = 0; i < 20000; ++i) text += "{\"seat\":" + std::to_string(i % 3) + "},";
  EXPECT_EQ(gunzip(test::gzip_compress(text), 1u << 20), text);
  // Two gzip members back to back inflate as one text.
  EXPECT_EQ(gunzip(test::gzip_compress("ab") + test::gzip_compress("cd"), 100), "abcd");
  EXPECT_EQ(gunzip(test::gzip_compress(""), 100), "");
}

TEST(Gunzip, RejectsBrokenOrOversizedStreams) {
  const std::string packed = test::gzip_compress(std::string(5000, 'z'));
  EXPECT_FALSE(gunzip(packed.substr(0, packed.size() / 2), 1u << 20));  // truncated
  EXPECT_FALSE(gunzip("not gzip at all", 1u << 20));
  // The limit counts inflated bytes and is inclusive: 5000 bytes fail at 4999 and pass at 5000.
  EXPECT_FALSE(gunzip(packed, 4999));  // inflates past the limit
  EXPECT_EQ(gunzip(packed, 5000)->size(), 5000u);
}

}  // namespace
}  // namespace drovik::net
