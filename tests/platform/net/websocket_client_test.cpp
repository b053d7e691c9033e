/*
 * Runs WebSocketClient against a local server on the same event loop, from connecting through
 * messages to each way a connection can end. The client changes state only as the loop is polled
 * or its own methods are called, so tests alternate between acting and waiting. Received messages
 * pile up inside the client until client.poll() takes them, which lets a test wait for the close
 * first and read the messages afterwards.
 */
#include "platform/net/websocket_client.hpp"

#include <gtest/gtest.h>

#include "tests/platform/support/test_servers.hpp"

namespace drovik::net {
namespace {

// The kit's server answering on its WebSocket side: it echoes, and obeys its commands.
struct EchoServer : test::TestServer {
  // Takes no HTTP handler. The commands mode must be switched on, since by default the server only
  // records messages and answers none.
  explicit EchoServer(test::TestCert cert = test::TestCert::none) : TestServer({}, cert) {
    set_ws_replies(test::WsReplies::commands);
  }
};

bool wait_for(const std::function<bool()>& done) {
  // Returns whether the condition came true within ten seconds.
  return event_loop().poll_until(done, 10.0);
}

bool wait_open(WebSocketClient& client) {
  // Waits for the end of connecting rather than for open, so a failed attempt returns false at
  // once instead of using up the ten seconds.
  return wait_for([&] { return client.ready_state() != ReadyState::connecting; }) &&
         client.ready_state() == ReadyState::open;
}

bool wait_closed(WebSocketClient& client) {
  return wait_for([&] { return client.ready_state() == ReadyState::closed; });
}

// Polls the client until `count` messages have come (or the connection closed).
std::vector<std::string> receive(WebSocketClient& client, std::size_t count) {
  std::vector<std::string> got;
  wait_for([&] {
    // Each call to poll() hands over the waiting messages and removes them, so they are gathered
    // across passes.
    for (auto& message : client.poll()) got.push_back(std::move(message));
    return got.size() >= count || client.ready_state() == ReadyState::closed;
  });
  // Picks up what arrived after the last check, for instance when the wait ran out. The result can
  // hold more than count messages, which lets callers notice extra ones.
  for (auto& message : client.poll()) got.push_back(std::move(message));
  return got;
}

TEST(WebSocketClient, ConnectsAndEchoes) {
  EchoServer server;
  WebSocketClient client;
  EXPECT_EQ(client.ready_state(), ReadyState::closed);
  ASSERT_TRUE(client.connect(server.ws_url("/api/table/t1")));
  EXPECT_EQ(client.ready_state(), ReadyState::connecting);
  EXPECT_FALSE(client.send_text("too early"));  // nothing can go out before the upgrade
  ASSERT_TRUE(wait_open(client));
  EXPECT_TRUE(client.poll().empty());
  EXPECT_TRUE(client.send_text(R"({"type":"hello","id":7})"));
  EXPECT_EQ(receive(client, 1), std::vector<std::string>{R"({"type":"hello","id":7})"});
  EXPECT_EQ(server.received(), std::vector<std::string>{R"({"type":"hello","id":7})"});
  EXPECT_EQ(client.error(), "");
}

TEST(WebSocketClient, CarriesA900KibMessageBothWays) {
  EchoServer server;
  WebSocketClient client;
  ASSERT_TRUE(client.connect(server.ws_url()));
  ASSERT_TRUE(wait_open(client));
  // 900 * 1024 is 921600 bytes, below the default inbound limit of 1048576 that the next test
  // checks.
  std::string big(900 * 1024, ' ');
  // A repeating alphabet instead of one letter, so that lost or swapped pieces of the message
  // would show.
  for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>('a' + i % 26);
  ASSERT_TRUE(client.send_text(big));
  const auto got = receive(client, 1);
  ASSERT_EQ(got.size(), 1u);
  // Compared inside EXPECT_TRUE, so a mismatch does not print two strings of 900 KiB.
  EXPECT_TRUE(got[0] == big);
  EXPECT_EQ(client.ready_state(), ReadyState::open);
}

TEST(WebSocketClient, InboundSizeLimit) {
  struct Case {
    std::size_t limit;  // 0: the default
    std::size_t size;
    bool delivered;
  };
  const Case cases[] = {
      {0, 1u << 20, true},
      {0, (1u << 20) + 1, false},
      {1000, 1000, true},
      {1000, 1001, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "limit " << c.limit << " size " << c.size);
    EchoServer server;
    WebSocketClient client;
    // A limit of 0 in the table leaves the client's own default in force, which the first two
    // cases place at exactly 1 << 20 bytes.
    if (c.limit) client.set_max_message_bytes(c.limit);
    ASSERT_TRUE(client.connect(server.ws_url()));
    ASSERT_TRUE(wait_open(client));
    // The request is tiny and only the reply has the tested size, so this exercises the inbound
    // limit alone.
    client.send_text("big " + std::to_string(c.size));
    if (c.delivered) {
      const auto got = receive(client, 1);
      ASSERT_EQ(got.size(), 1u);
      EXPECT_EQ(got[0].size(), c.size);
      EXPECT_EQ(client.ready_state(), ReadyState::open);
    } else {
      ASSERT_TRUE(wait_closed(client));
      // The oversized message is dropped whole; no part of it is handed over.
      EXPECT_TRUE(client.poll().empty());
      EXPECT_EQ(client.close_code(), WebSocketClient::CLOSE_TOO_BIG);
      EXPECT_NE(client.error(), "");
      EXPECT_FALSE(client.send_text("after"));
    }
  }
}

TEST(WebSocketClient, KeepsMessageOrderBothWays) {
  EchoServer server;
  WebSocketClient client;
  ASSERT_TRUE(client.connect(server.ws_url()));
  ASSERT_TRUE(wait_open(client));
  // Sent back to back, so most wait behind a write in flight.
  std::vector<std::string> sent;
  for (int i = 0; i < 100; ++i) {
    // The length grows with i: message 0 is just "s0", and message 99 is "s99" followed by 99 * 97
    // = 9603 dots. Short and long writes thus have to keep their order.
    sent.push_back("s" + std::to_string(i) + std::string(static_cast<std::size_t>(i) * 97, '.'));
    ASSERT_TRUE(client.send_text(sent.back()));
  }
  // The server answers through one queue, so m0 to m299 must come after all 100 echoes.
  client.send_text("burst 300");
  std::vector<std::string> expected = sent;
  for (int i = 0; i < 300; ++i) expected.push_back("m" + std::to_string(i));
  EXPECT_EQ(receive(client, expected.size()), expected);
  // The server records commands as well as plain messages.
  sent.push_back("burst 300");
  EXPECT_EQ(server.received(), sent);
}

TEST(WebSocketClient, ServerEndingTheConnection) {
  struct Case {
    const char* command;
    int code;
    const char* reason;
    bool error;
  };
  const Case cases[] = {
      {"close 4001", 4001, "bye", false},
      {"close 1000", 1000, "bye", false},
      {"drop", WebSocketClient::CLOSE_ABNORMAL, "", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    EchoServer server;
    WebSocketClient client;
    ASSERT_TRUE(client.connect(server.ws_url()));
    ASSERT_TRUE(wait_open(client));
    client.send_text(c.command);
    // Waits without calling client.poll(), so "bye" is still inside the client when the connection
    // has closed.
    ASSERT_TRUE(wait_closed(client));
    // What came before the end is still handed over.
    EXPECT_EQ(client.poll(), std::vector<std::string>{"bye"});
    EXPECT_EQ(client.close_code(), c.code);
    EXPECT_EQ(client.close_reason(), c.reason);
    // Being closed by the server with a close frame is no error, whatever the code. Only the
    // connection lost without a frame sets one.
    EXPECT_EQ(client.error() != "", c.error) << client.error();
    EXPECT_FALSE(client.send_text("after"));
  }
}

TEST(WebSocketClient, CloseSendsQueuedMessagesFirst) {
  EchoServer server;
  WebSocketClient client;
  ASSERT_TRUE(client.connect(server.ws_url()));
  ASSERT_TRUE(wait_open(client));
  client.send_text(R"({"type":"leave"})");
  client.close(1000, "done");
  // close() only starts the closing handshake. The state stays at closing, and new messages are
  // refused, until the loop has sent what was queued and finished the exchange.
  EXPECT_EQ(client.ready_state(), ReadyState::closing);
  EXPECT_FALSE(client.send_text("late"));
  ASSERT_TRUE(wait_closed(client));
  // The server may note the close frame at a different moment from the client reaching closed, so
  // it gets a wait of its own.
  ASSERT_TRUE(wait_for([&] { return !server.client_closes().empty(); }));
  EXPECT_EQ(server.received(), std::vector<std::string>{R"({"type":"leave"})"});
  EXPECT_EQ(server.client_closes().at(0), std::make_pair(1000, std::string("done")));
  EXPECT_EQ(client.close_code(), 1000);
  EXPECT_EQ(client.error(), "");
}

TEST(WebSocketClient, DroppingAnOpenClientClosesPolitely) {
  EchoServer server;
  {
    // Destroyed at the end of this block while still open. The goodbye with code 1000 has to go
    // out during the polling below, after the object is gone.
    WebSocketClient client;
    ASSERT_TRUE(client.connect(server.ws_url()));
    ASSERT_TRUE(wait_open(client));
  }
  ASSERT_TRUE(wait_for([&] { return !server.client_closes().empty(); }));
  EXPECT_EQ(server.client_closes().at(0).first, 1000);
}

TEST(WebSocketClient, FailedConnectionsSayWhy) {
  test::TestServer not_websocket;
  // Answers the upgrade with a plain 503 reply, so TCP connects but the WebSocket handshake fails.
  not_websocket.set_upgrade_mode(test::UpgradeMode::refuse);
  const std::string refused = "ws://127.0.0.1:" + std::to_string(test::unused_port()) + "/";
  const std::string plain_http = not_websocket.ws_url("/api/table/x");
  for (const std::string& url : {refused, plain_http}) {
    SCOPED_TRACE(url);
    WebSocketClient client;
    // The address is well formed, so connect() succeeds; the failure is found only while the loop
    // runs.
    ASSERT_TRUE(client.connect(url));
    ASSERT_TRUE(wait_closed(client));
    EXPECT_NE(client.error(), "");
    EXPECT_EQ(client.close_code(), WebSocketClient::CLOSE_ABNORMAL);
  }
  for (const char* url : {"http://127.0.0.1/", "table", ""}) {
    SCOPED_TRACE(url);
    WebSocketClient client;
    // A bad address is refused on the spot: no attempt starts, and no polling is needed to see the
    // error.
    EXPECT_FALSE(client.connect(url));
    EXPECT_EQ(client.ready_state(), ReadyState::closed);
    EXPECT_NE(client.error(), "");
  }
}

TEST(WebSocketClient, ClosingWhileConnectingAbandonsTheAttempt) {
  // Reads the upgrade request, then never answers it.
  test::TestServer silent;
  silent.set_upgrade_mode(test::UpgradeMode::silent);
  WebSocketClient client;
  ASSERT_TRUE(client.connect(silent.ws_url()));
  // The upgrade request has reached the server, so the close below interrupts a handshake that is
  // waiting for its answer.
  ASSERT_TRUE(wait_for([&] { return silent.upgrades().size() == 1; }));
  EXPECT_EQ(client.ready_state(), ReadyState::connecting);
  client.close();
  // With no open connection to say goodbye on, close() goes straight to closed and skips closing.
  EXPECT_EQ(client.ready_state(), ReadyState::closed);
  // Keeps polling for the full 0.1 seconds, so that late results of the abandoned attempt could
  // show if they changed the state.
  event_loop().poll_until([] { return false; }, 0.1);
  EXPECT_EQ(client.ready_state(), ReadyState::closed);

  // The same client can connect again afterwards.
  EchoServer server;
  ASSERT_TRUE(client.connect(server.ws_url()));
  ASSERT_TRUE(wait_open(client));
  client.send_text("again");
  EXPECT_EQ(receive(client, 1), std::vector<std::string>{"again"});
}

TEST(WebSocketClient, SecureSocketsCheckTheCertificate) {
  test::install_test_trust_store();
  EchoServer trusted(test::TestCert::trusted);
  WebSocketClient client;
  ASSERT_TRUE(client.connect(trusted.ws_url("/api/table/t1")));
  EXPECT_EQ(trusted.ws_url().substr(0, 6), "wss://");
  ASSERT_TRUE(wait_open(client)) << client.error();
  client.send_text("secret");
  EXPECT_EQ(receive(client, 1), std::vector<std::string>{"secret"});

  // Its certificate is trusted but carries another name, so the handshake must fail on the name
  // check.
  EchoServer misnamed(test::TestCert::wrong_name);
  WebSocketClient doubtful;
  ASSERT_TRUE(doubtful.connect(misnamed.ws_url()));
  ASSERT_TRUE(wait_closed(doubtful));
  EXPECT_NE(doubtful.error().find("certificate verify failed"), std::string::npos)
      << doubtful.error();
  EXPECT_TRUE(misnamed.received().empty());
}

}  // namespace
}  // namespace drovik::net
