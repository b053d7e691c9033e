/*
 * Feeds parse_url a table of addresses it must split and a table it must refuse. No network is
 * involved.
 */
#include "platform/net/url.hpp"

#include <gtest/gtest.h>

namespace drovik::net {
namespace {

// One address with the parts expected from it. The host_header differs from host and port: it
// leaves out the scheme's default port and puts brackets round an IPv6 host.
struct GoodUrl {
  const char* text;
  const char* scheme;
  const char* host;
  const char* port;
  const char* target;
  bool secure;
  const char* host_header;
};

TEST(ParseUrl, SplitsAddresses) {
  const GoodUrl cases[] = {
      {"http://127.0.0.1:8080/api/me", "http", "127.0.0.1", "8080", "/api/me", false,
       "127.0.0.1:8080"},
      {"https://Game.Example.com", "https", "game.example.com", "443", "/", true,
       "game.example.com"},
      {"HTTPS://h:443/a?b=c#frag", "https", "h", "443", "/a?b=c", true, "h"},
      {"ws://h?x=1", "ws", "h", "80", "/?x=1", false, "h"},
      {"wss://h:9443/api/table/t%201", "wss", "h", "9443", "/api/table/t%201", true, "h:9443"},
      {"http://[::1]:81/x", "http", "::1", "81", "/x", false, "[::1]:81"},
      {"http://h/api/leaderboard?board=weekly", "http", "h", "80", "/api/leaderboard?board=weekly",
       false, "h"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const auto url = parse_url(c.text);
    ASSERT_TRUE(url);
    EXPECT_EQ(url->scheme, c.scheme);
    EXPECT_EQ(url->host, c.host);
    EXPECT_EQ(url->port, c.port);
    EXPECT_EQ(url->target, c.target);
    EXPECT_EQ(url->secure, c.secure);
    EXPECT_EQ(url->host_header(), c.host_header);
  }
}

TEST(ParseUrl, RejectsWhatCannotBeConnectedTo) {
  const char* cases[] = {
      "",
      "example.com/api",
      "ftp://example.com/",
      "http://",
      "http:///path",
      "http://h:0/",
      "http://h:65536/",
      "http://h:80x/",
      "http://h:/",
      "http://user:pw@h/",
      "http://[::1/",
      "http://h/a b",             // a blank would split the request line
      "http://h/a\r\nX-Evil: 1",  // a line break would add a header
      "http://h\r\n/",
  };
  // Ports 0 and 65536 lie just outside the accepted range of 1 to 65535.
  for (const char* text : cases) EXPECT_FALSE(parse_url(text)) << text;
}

}  // namespace
}  // namespace drovik::net
