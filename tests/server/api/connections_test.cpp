// Connections the server will hold: a table socket must say "hello" in time, one client address
// holds a bounded number of connections, and behind a trusted proxy the address is the one the
// proxy names in "X-Forwarded-For", for the caps and the rate limits alike.

#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <memory>

#include "server/api/client_address.hpp"
#include "tests/server/support/server_fixture.hpp"

namespace json = boost::json;
using namespace drovik::server;
using namespace drovik::server::testing;
using namespace std::chrono_literals;

namespace {

std::string practice_table(const RunningServer& s, const std::string& who) {
  auto r = s.call("POST", "/api/match", R"({"room":"practice"})", who);
  return r.status == 200 ? std::string(r.json["table"].as_string()) : "";
}

TEST(Connections, ATableSocketThatSaysNoHelloIsClosed) {
  ServerConfig config = fast_config();
  config.connections.hello_ms = 200;
  RunningServer s(config);
  std::string table = practice_table(s, s.new_player());
  WsClient silent;
  ASSERT_TRUE(silent.connect(s.port(), "/api/table/" + table));
  EXPECT_FALSE(silent.next(10s));
  EXPECT_TRUE(silent.closed());
}

TEST(Connections, OneAddressHoldsABoundedNumberAndOthersStillGetIn) {
  ServerConfig config = fast_config();
  config.connections.per_address = 5;
  RunningServer s(config);
  std::string table = practice_table(s, s.new_player());
  std::vector<std::unique_ptr<WsClient>> idle;
  int opened = 0;
  for (int i = 0; i < 12; ++i) {
    idle.push_back(std::make_unique<WsClient>());
    if (idle.back()->connect(s.port(), "/api/table/" + table, CallFrom{"127.0.0.2", {}})) ++opened;
  }
  EXPECT_EQ(opened, 5);
  EXPECT_EQ(http_call_from(CallFrom{"127.0.0.3", {}}, s.port(), "GET", "/api/rooms").status, 200);
  EXPECT_EQ(http_call_from(CallFrom{"127.0.0.2", {}}, s.port(), "GET", "/api/rooms").status, 0);
  idle.clear();
  // Closed ones are counted out again.
  bool back = false;
  for (int i = 0; i < 100 && !back; ++i) {
    back = http_call_from(CallFrom{"127.0.0.2", {}}, s.port(), "GET", "/api/rooms").status == 200;
  }
  EXPECT_TRUE(back);
}

TEST(ClientAddress, IsThePeerOrWhatATrustedProxyForwarded) {
  ClientAddress address({"10.0.0.1", "::1"});
  const struct {
    const char* peer;
    std::optional<std::string_view> forwarded;
    const char* expected;
  } cases[] = {
      {"10.0.0.1", "203.0.113.7", "203.0.113.7"},
      {"10.0.0.1", "1.1.1.1, 203.0.113.7", "203.0.113.7"},  // the client wrote the first
      {"10.0.0.1", " 1.1.1.1 ,2001:db8::7 ", "2001:db8::7"},
      {"10.0.0.1", "::ffff:198.51.100.2", "198.51.100.2"},
      {"10.0.0.1", "not-an-address", "10.0.0.1"},
      {"10.0.0.1", "", "10.0.0.1"},
      {"10.0.0.1", std::nullopt, "10.0.0.1"},
      {"::1", "203.0.113.9", "203.0.113.9"},
      {"10.0.0.2", "203.0.113.7", "10.0.0.2"},  // not a proxy we trust: its header is ignored
  };
  for (const auto& c : cases) {
    EXPECT_EQ(address.of(c.peer, c.forwarded), c.expected)
        << c.peer << " / " << (c.forwarded ? *c.forwarded : "(none)");
  }
  EXPECT_EQ(canonical_address("::FFFF:10.1.2.3"), "10.1.2.3");
  EXPECT_FALSE(canonical_address("10.1.2"));
}

json::object signup() {
  return {{"name", "Signup"}, {"avatar", 1}};
}

TEST(ClientAddress, RateLimitsFollowTheForwardedAddressBehindATrustedProxy) {
  ServerConfig config = fast_config();
  config.limits.accounts_per_window = 2;
  config.connections.trusted_proxies = {"127.0.0.1"};
  RunningServer s(config);
  auto from = [&](const std::string& peer, const std::string& client) {
    CallFrom f{peer, {{"X-Forwarded-For", client}}};
    return http_call_from(f, s.port(), "POST", "/api/player", json::serialize(signup())).status;
  };
  for (const char* client : {"203.0.113.1", "203.0.113.2"}) {
    EXPECT_EQ(from("127.0.0.1", client), 200);
    EXPECT_EQ(from("127.0.0.1", client), 200);
    EXPECT_EQ(from("127.0.0.1", client), 429) << client;
  }
  // A caller that is not the proxy cannot pick its address by writing the header.
  EXPECT_EQ(from("127.0.0.5", "203.0.113.3"), 200);
  EXPECT_EQ(from("127.0.0.5", "203.0.113.4"), 200);
  EXPECT_EQ(from("127.0.0.5", "203.0.113.5"), 429);
}

}  // namespace
