/*
 * Follows the table link through its life: joining a room, exchanging messages, losing the socket,
 * reconnecting and leaving. A join first posts to /api/match, then opens a socket for the table
 * named in the reply and sends a hello. Tests on NetTableTest use a loopback server and choose
 * between frames with game time, which let reconnection pauses run out, and frames without it,
 * which only let bytes cross. The later tests use a fake transport whose socket states are set by
 * hand, for moments that a real server can't hold still.
 */
#include <deque>
#include <string>
#include <vector>

#include "platform/json/loose.hpp"
#include "tests/client/services/net_fixture.hpp"
#include "tests/platform/support/test_servers.hpp"

namespace drovik::testing {
namespace {

using net::test::CannedReply;
using net::test::ReceivedRequest;
using net::test::TestServer;
using net::test::UpgradeMode;

constexpr const char* CANT_REACH_TABLE = "Can't reach the table. Check your connection.";

// A table server: the match answers with table "t 1", the socket accepts, and the link's
// notifications are recorded.
class NetTableTest : public NetFixture {
 protected:
  // The match reply is set before any join can ask for it, and the notifications are connected to
  // this particular Net. A test that calls make_net() again gets a Net whose notifications are not
  // recorded here.
  NetTableTest() {
    server.reply("/api/match", {200, R"({"table":"t 1"})"});
    make_net(server.url(""));
    set_account({{"id", "p1"}, {"token", "tk"}});
    net_service->table_message.connect(life.token(), [this](boost::json::object& message) {
      messages.push_back(json::get_text(message, "t"));
    });
    net_service->table_closed.connect(
        life.token(), [this](const std::string& reason) { closed.push_back(reason); });
  }

  Net& net() { return *net_service; }

  // Joins and waits until the server holds the open socket and has the hello.
  void join_open() {
    // An empty text means the join succeeded; otherwise the text is the message for the player.
    auto joined = run(net().join_room("dv-rookie"));
    ASSERT_TRUE(joined.has_value());
    ASSERT_EQ(*joined, "");
    // The client can see the socket open before the server has read the hello, so more frames are
    // needed. Their step is 0.0, which keeps game time where it was.
    ASSERT_TRUE(frames_until([&] { return hellos() >= 1 && server.ws_open() == 1; }, 0.0));
  }

  // The server's list covers all its connections, so a second hello proves a reconnection. A text
  // that isn't a JSON object counts as an empty one and is skipped.
  int hellos() const {
    int count = 0;
    for (const auto& text : server.received()) {
      if (json::get_text(json::parse_object(text).value_or(boost::json::object()), "t") ==
          "hello") {
        ++count;
      }
    }
    return count;
  }

  // The server drops the link; frames without game time run until the client has noticed.
  void drop_link() {
    // Because settle() adds no game time, the reconnection pause has not advanced when this
    // returns, and tests can measure it from here.
    server.ws_drop_all();
    settle();
  }

  // Game time moves on in whole frames with real pauses, so attempts can reach the server.
  void play_for(double seconds) {
    // Adding 0.5 rounds to the nearest frame, so a division that lands just under a whole number
    // loses none: 0.75 seconds gives 45 frames and 0.1 gives 6.
    const int count = static_cast<int>(seconds / FRAME + 0.5);
    for (int i = 0; i < count; ++i) {
      frame(FRAME);
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
  }

  TestServer server;
  std::vector<std::string> messages;
  std::vector<std::string> closed;
};

TEST_F(NetTableTest, JoinPostsTheRoomOpensTheTableAndSaysHello) {
  join_open();
  EXPECT_TRUE(net().in_table());
  const auto requests = server.requests();
  ASSERT_FALSE(requests.empty());
  EXPECT_EQ(requests.back().target, "/api/match");
  EXPECT_EQ(requests.back().body, R"({"room":"dv-rookie"})");
  EXPECT_EQ(requests.back().header("x-player"), "p1:tk");
  // The space in table "t 1" reaches the server encoded.
  EXPECT_EQ(server.upgrades(), std::vector<std::string>{"/api/table/t%201"});
  ASSERT_EQ(server.received().size(), 1u);
  EXPECT_EQ(server.received()[0], R"({"t":"hello","id":"p1","token":"tk","seeds":true})");
}

TEST_F(NetTableTest, JoinFailuresGiveTheirTexts) {
  struct Case {
    const char* what;
    CannedReply match;
    UpgradeMode mode;
    const char* text;
  };
  // The first three cases fail before a socket is tried, the last two after a good match reply.
  const Case cases[] = {
      {"server's error",
       {409, R"({"error":"Not enough coins."})"},
       UpgradeMode::accept,
       "Not enough coins."},
      {"bare failure",
       {500, "x", {{"content-type", "text/plain"}}},
       UpgradeMode::accept,
       "Something went wrong (500)"},
      {"no table in the reply", {200, "{}"}, UpgradeMode::accept, CANT_REACH_TABLE},
      {"socket refused", {200, R"({"table":"t 1"})"}, UpgradeMode::refuse, CANT_REACH_TABLE},
      {"socket never opens", {200, R"({"table":"t 1"})"}, UpgradeMode::silent, CANT_REACH_TABLE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Reply and upgrade mode stay on the server between cases, so both are set each time.
    server.reply("/api/match", c.match);
    server.set_upgrade_mode(c.mode);
    // The never-opening socket gives up after its ten seconds.
    auto text = run(net().join_room("dv-rookie"), FRAME, 30.0);
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(*text, c.text);
    EXPECT_FALSE(net().in_table());
  }
  // A failed join reports through its returned text alone; table_closed is for a link that had
  // been open.
  EXPECT_TRUE(closed.empty());
}

TEST_F(NetTableTest, UnreachableServerLeavesTheLinkIdle) {
  std::string base;
  {
    TestServer gone;
    base = gone.url("");
  }
  // This replaces the Net from the constructor with one whose server is gone.
  make_net(base);
  auto text = run(net().join_room("dv-rookie"));
  ASSERT_TRUE(text.has_value());
  EXPECT_EQ(*text, "Can't reach the server. Check your connection.");
  EXPECT_FALSE(net().in_table());
}

TEST_F(NetTableTest, MessagesArriveInOrderAndOnlyObjectsAreDelivered) {
  join_open();
  // Texts that aren't objects are skipped without ending the link, which the delivery of "c" after
  // them shows.
  for (const char* text :
       {R"({"t":"a"})", "[1,2]", "5", R"({"t":"b"})", "not json", R"("x")", R"({"t":"c"})"}) {
    server.ws_send(text);
  }
  ASSERT_TRUE(frames_until([&] { return messages.size() >= 3; }, 0.0));
  // A little more time lets an unwanted fourth message show up before the comparison.
  settle(0.05);
  EXPECT_EQ(messages, (std::vector<std::string>{"a", "b", "c"}));
}

TEST_F(NetTableTest, AMessageNearTheInboundLimitIsDelivered) {
  join_open();
  // The wrapping adds 20 bytes to 1048512 of padding, so the message has 1048532 bytes, 44 below
  // the limit of 1048576.
  const std::string big = R"({"t":"big","pad":")" + std::string((1u << 20) - 64, 'x') + R"("})";
  server.ws_send(big);
  ASSERT_TRUE(frames_until([&] { return !messages.empty(); }, 0.0));
  EXPECT_EQ(messages[0], "big");
}

TEST_F(NetTableTest, SendOnlyWhileOpenAndLeaveSaysSoQuietly) {
  net().send({{"t", "ready"}});  // no link yet
  join_open();
  net().send({{"t", "emote"}, {"id", 2}});
  net().leave_table();
  EXPECT_FALSE(net().in_table());
  net().send({{"t", "ready"}});  // after leaving
  settle();
  // Neither "ready" appears: a message sent without an open link is dropped, not kept for the next
  // one.
  EXPECT_EQ(server.received(),
            (std::vector<std::string>{R"({"t":"hello","id":"p1","token":"tk","seeds":true})",
                                      R"({"t":"emote","id":2})", R"({"t":"leave"})"}));
  EXPECT_TRUE(closed.empty());
}

TEST_F(NetTableTest, ADroppedLinkReconnectsAfterItsFirstPause) {
  join_open();
  drop_link();
  EXPECT_TRUE(net().in_table());
  // The 45 frames here and the 6 below bracket the first pause: no attempt by 0.75 game seconds,
  // one by 0.85.
  play_for(0.75);
  settle();
  EXPECT_EQ(server.upgrades().size(), 1u);  // still pausing
  play_for(0.1);
  ASSERT_TRUE(frames_until([&] { return hellos() == 2; }, 0.0));
  EXPECT_EQ(server.upgrades().size(), 2u);
  EXPECT_TRUE(net().in_table());
  // The link works again, and a reconnection says nothing.
  server.ws_send(R"({"t":"update"})");
  ASSERT_TRUE(frames_until([&] { return !messages.empty(); }, 0.0));
  EXPECT_TRUE(closed.empty());
}

TEST_F(NetTableTest, AServerThatStaysAwayEndsWithLostAfterEightTries) {
  join_open();
  // Refusal is set before the drop so that not even the first attempt can succeed.
  server.set_upgrade_mode(UpgradeMode::refuse);
  drop_link();
  const double start = anim::scheduler().game_now();
  // Steps of 0.1 get through the long pauses quickly; the 60 seconds are a limit in real time.
  ASSERT_TRUE(frames_until([&] { return !closed.empty(); }, 0.1, 60.0));
  EXPECT_EQ(closed, std::vector<std::string>{"lost"});
  EXPECT_GE(anim::scheduler().game_now() - start, 40.0);
  // The first upgrade is the successful join, and the refused attempts are counted as well.
  EXPECT_EQ(server.upgrades().size(), 1u + 8u);
  EXPECT_FALSE(net().in_table());
}

TEST_F(NetTableTest, LeavingDuringAPauseEndsTheRunWithLost) {
  join_open();
  drop_link();
  net().leave_table();
  EXPECT_FALSE(net().in_table());
  EXPECT_TRUE(closed.empty());
  // Leaving doesn't cut the pause short. The run reports only when it wakes, and it then ends
  // without opening a socket.
  play_for(0.9);
  settle();
  EXPECT_EQ(closed, std::vector<std::string>{"lost"});
  EXPECT_EQ(server.upgrades().size(), 1u);
}

TEST_F(NetTableTest, ANewJoinSilencesAnEarlierReconnectionRun) {
  join_open();
  drop_link();
  net().leave_table();
  server.reply("/api/match", {200, R"({"table":"t2"})"});
  // Joining without game time keeps the old run in its pause, so it wakes only after the new table
  // is open.
  auto joined = run(net().join_room("mg-rookie"), 0.0);
  ASSERT_EQ(joined.value_or("?"), "");
  play_for(10.0);
  settle();
  // The old run neither reported "lost" to the new table nor opened a socket of its own.
  EXPECT_TRUE(closed.empty());
  EXPECT_TRUE(net().in_table());
  EXPECT_EQ(server.upgrades(), (std::vector<std::string>{"/api/table/t%201", "/api/table/t2"}));
  EXPECT_EQ(server.ws_open(), 1);
}

TEST_F(NetTableTest, ResumeWhileOpenOrReconnectingStartsNothingNew) {
  join_open();
  net().resumed();
  settle();
  EXPECT_EQ(server.upgrades().size(), 1u);
  drop_link();
  // The second hello must come from the run already under way, so the total stays at two upgrades.
  net().resumed();  // a run is already pausing
  play_for(0.9);
  ASSERT_TRUE(frames_until([&] { return hellos() == 2; }, 0.0));
  settle();
  EXPECT_EQ(server.upgrades().size(), 2u);
}

// A socket whose state the test sets by hand.
class FakeSocket : public TableSocket {
 public:
  net::ReadyState state() const override { return *_state; }
  std::optional<std::string> next_message() override { return std::nullopt; }
  void send_text(std::string text) override { sent->push_back(std::move(text)); }
  void close() override { *_state = net::ReadyState::closed; }

  // State and sent texts are shared with the transport's lists, so a test can change or read them
  // while the Net owns the socket and after it has let go.
  std::shared_ptr<net::ReadyState> _state = std::make_shared<net::ReadyState>();
  std::shared_ptr<std::vector<std::string>> sent = std::make_shared<std::vector<std::string>>();
};

class FakeTransport : public NetTransport {
 public:
  // Whatever the request, the reply names table "t1" and arrives before this function returns.
  void request(net::HttpRequest, net::HttpCallback done) override {
    net::HttpResponse response;
    response.status = 200;
    response.body = R"({"table":"t1"})";
    done(response);
  }
  // Each connection adds one entry to all four lists, so the same index refers to the same socket.
  // The socket starts as connecting and stays so until a test or close() changes it.
  std::unique_ptr<TableSocket> connect(const std::string& url, std::size_t limit) override {
    urls.push_back(url);
    limits.push_back(limit);
    auto socket = std::make_unique<FakeSocket>();
    *socket->_state = net::ReadyState::connecting;
    states.push_back(socket->_state);
    sent.push_back(socket->sent);
    return socket;
  }
  std::vector<std::string> urls;
  std::vector<std::size_t> limits;
  std::vector<std::shared_ptr<net::ReadyState>> states;
  std::vector<std::shared_ptr<std::vector<std::string>>> sent;
};

using NetLinkFakeTest = NetFixture;

TEST_F(NetLinkFakeTest, AtMostOneConnectionAttemptAtATime) {
  auto transport = std::make_unique<FakeTransport>();
  FakeTransport& fake = *transport;
  Net& net = make_net("https://secure.test", std::move(transport));
  auto joined = std::make_shared<std::optional<std::string>>();
  anim::spawn(life.token(), detail::keep_result(net.join_room("dv-rookie"), joined));
  for (int i = 0; i < 5; ++i) frame();
  ASSERT_EQ(fake.urls.size(), 1u);
  EXPECT_EQ(fake.urls[0], "wss://secure.test/api/table/t1");
  EXPECT_EQ(fake.limits[0], std::size_t{1} << 20);
  // Coming back to the foreground while the join's socket still opens starts nothing more.
  net.resumed();
  // These 120 frames are two game seconds: longer than the first reconnection pause, so a stray
  // run would show, yet short of the ten seconds after which the join gives up.
  for (int i = 0; i < 120; ++i) frame();
  EXPECT_EQ(fake.urls.size(), 1u);
  *fake.states[0] = net::ReadyState::open;
  frame();
  ASSERT_TRUE(joined->has_value());
  EXPECT_EQ(**joined, "");
}

TEST_F(NetLinkFakeTest, ACallerThatGoesAwayLeavesTheLinkConsistent) {
  auto transport = std::make_unique<FakeTransport>();
  FakeTransport& fake = *transport;
  Net& net = make_net("http://h", std::move(transport));
  {
    // The end of this lifetime cancels the waiting caller but must not cancel the attempt itself.
    core::Lifetime screen;
    auto joined = std::make_shared<std::optional<std::string>>();
    anim::spawn(screen.token(), detail::keep_result(net.join_room("dv-rookie"), joined));
    frame();
  }  // the screen is freed while its join waits for the socket
  *fake.states[0] = net::ReadyState::open;
  frame();
  frame();
  // The attempt finished on the service's side: the link is open and sends.
  net.send({{"t", "ready"}});
  net.leave_table();
  EXPECT_FALSE(net.in_table());
  // The hello has no id or token because this test stores no account.
  EXPECT_EQ(*fake.sent[0], (std::vector<std::string>{R"({"t":"hello","seeds":true})",
                                                     R"({"t":"ready"})", R"({"t":"leave"})"}));
}

TEST_F(NetLinkFakeTest, ASocketThatNeverOpensGetsTenSecondsWhateverTheFrameRate) {
  // Frames of an unpaced client, of 60 frames a second, and of a machine that crawls.
  for (const double dt : {1.0 / 600.0, FRAME, 0.5}) {
    SCOPED_TRACE(dt);
    auto transport = std::make_unique<FakeTransport>();
    FakeTransport& fake = *transport;
    Net& net = make_net("http://h", std::move(transport));
    auto joined = std::make_shared<std::optional<std::string>>();
    anim::spawn(life.token(), detail::keep_result(net.join_room("dv-rookie"), joined));
    frame(dt);
    ASSERT_EQ(fake.urls.size(), 1u);  // the socket is asked for in the first frame
    const double asked = anim::scheduler().real_now();
    double waited = 0.0;
    // The cap of 20 ends the loop if the join never gives up, and the next assertion then fails.
    while (!joined->has_value() && waited < 20.0) {
      frame(dt);
      waited = anim::scheduler().real_now() - asked;
    }
    ASSERT_TRUE(joined->has_value());
    EXPECT_EQ(**joined, "Can't reach the table. Check your connection.");
    // The result can only be noticed on a frame, so one frame of error is allowed either way: with
    // a step of 0.5, from 9.5 to 10.5 seconds.
    EXPECT_GE(waited, Net::OPEN_WAIT_SECONDS - dt);
    EXPECT_LE(waited, Net::OPEN_WAIT_SECONDS + dt);
    EXPECT_FALSE(net.in_table());
  }
}

}  // namespace
}  // namespace drovik::testing
