// Tokens and their stored digests: a token is stored as its SHA-256 in hex, and compared in
// constant time.

#include "server/lobby/credentials.hpp"

#include <gtest/gtest.h>

namespace drovik::server {
namespace {

TEST(Credentials, ATokenIsStoredAsItsSha256InHex) {
  struct Case {
    const char* token;
    const char* digest;
  };
  for (const Case& c :
       {Case{"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        Case{"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"}}) {
    EXPECT_EQ(token_hash(c.token), c.digest) << '"' << c.token << '"';
    EXPECT_EQ(token_hash(c.token), c.digest) << "the same again on a second call";
  }
}

TEST(Credentials, NewTokensAreHexAndDigestsCompareOnlyWhenEqual) {
  const std::string a = new_token(), b = new_token();
  EXPECT_EQ(a.size(), 48u);
  EXPECT_EQ(a.find_first_not_of("0123456789abcdef"), std::string::npos) << a;
  EXPECT_NE(a, b);
  EXPECT_TRUE(hashes_equal(token_hash(a), token_hash(a)));
  EXPECT_FALSE(hashes_equal(token_hash(a), token_hash(b)));
  EXPECT_FALSE(hashes_equal("", "")) << "an empty digest matches nothing";
}

}  // namespace
}  // namespace drovik::server
