/*
 * Checks the HTTP side of Net: what each call sends, how a reply becomes an ApiResult, and when
 * the store changes. Most tests start a loopback TestServer, build a Net on its address, set a
 * canned reply and then drive frames through run() until the task ends. The account and profile
 * live in the fixture's store, which the calls read for the x-player header and write after some
 * successful replies. A recording transport replaces the server where the request options
 * themselves are of interest.
 */
#include <functional>
#include <vector>

#include "platform/core/platform_info.hpp"
#include "platform/json/loose.hpp"
#include "tests/client/services/net_fixture.hpp"
#include "tests/platform/support/test_servers.hpp"

namespace drovik::testing {
namespace {

using net::test::CannedReply;
using net::test::ReceivedRequest;
using net::test::TestServer;
using net::test::UpgradeMode;

using NetApiTest = NetFixture;

// One call and the request it must produce. The call is a function, not a task, because the table
// is run with and without an account and each run needs a fresh task. The body is compared as
// exact text, so key order counts, and authenticated means x-player is expected when an account is
// stored.
struct CallCase {
  const char* what;
  std::function<anim::Task<ApiResult>(Net&)> call;
  const char* method;
  const char* target;
  const char* body;
  bool authenticated;
};

// The two calls without a payload differ on purpose in this table: post() sends "{}", while
// call_api() sends an empty body.
std::vector<CallCase> every_call() {
  return {
      {"refresh", [](Net& n) { return n.refresh(); }, "GET", "/api/me", "", true},
      {"rooms", [](Net& n) { return n.rooms(); }, "GET", "/api/rooms", "", false},
      {"leaderboard", [](Net& n) { return n.leaderboard("weekly"); }, "GET",
       "/api/leaderboard?board=weekly", "", true},
      {"post without payload", [](Net& n) { return n.post("/api/refill"); }, "POST", "/api/refill",
       "{}", true},
      {"post with payload",
       [](Net& n) {
         return n.post("/api/quest/claim", boost::json::object{{"id", "q1"}});
       },
       "POST", "/api/quest/claim", R"({"id":"q1"})", true},
      {"rename", [](Net& n) { return n.rename("Ana", 3); }, "PATCH", "/api/player",
       R"({"name":"Ana","avatar":3})", true},
      {"create_account", [](Net& n) { return n.create_account("Ana", 3); }, "POST", "/api/player",
       R"({"name":"Ana","avatar":3})", false},
      {"claim_transfer", [](Net& n) { return n.claim_transfer("AB12"); }, "POST",
       "/api/transfer/claim", R"({"code":"AB12"})", false},
      {"call_api without payload", [](Net& n) { return n.call_api("POST", "/api/x"); }, "POST",
       "/api/x", "", true},
  };
}

TEST_F(NetApiTest, EveryCallSendsItsMethodPathBodyAndHeaders) {
  TestServer server;
  Net& net = make_net(server.url(""));
  for (bool with_account : {true, false}) {
    for (const CallCase& c : every_call()) {
      SCOPED_TRACE(std::string(c.what) + (with_account ? " with account" : " without account"));
      // Each case starts from the same account: the account calls may replace it.
      if (with_account) {
        set_account({{"id", "p1"}, {"token", "tk"}});
      } else {
        set_account({});
      }
      // The server's request list grows over the whole test, so comparing with the count from
      // before shows that this call sent exactly one request.
      const std::size_t before = server.requests().size();
      ASSERT_TRUE(run(c.call(net)).has_value());
      const auto seen = server.requests();
      ASSERT_EQ(seen.size(), before + 1);
      const ReceivedRequest& request = seen.back();
      EXPECT_EQ(request.method, c.method);
      EXPECT_EQ(request.target, c.target);
      EXPECT_EQ(request.body, c.body);
      EXPECT_EQ(request.header("content-type"), "application/json");
      // The fallback to empty text makes a missing header fail the expectation instead of reading
      // an empty optional.
      EXPECT_NE(request.header("accept-encoding").value_or("").find("gzip"), std::string::npos);
      if (with_account && c.authenticated) {
        EXPECT_EQ(request.header("x-player"), "p1:tk");
      } else {
        EXPECT_FALSE(request.header("x-player").has_value());
      }
    }
  }
}

TEST_F(NetApiTest, AccountsStoredAsNumbersAreSentAsText) {
  TestServer server;
  Net& net = make_net(server.url(""));
  // A whole real loses its fraction in the header: 42 and 7.0 become "42:7".
  set_account({{"id", 42}, {"token", 7.0}});
  run(net.refresh());
  EXPECT_EQ(server.requests().back().header("x-player"), "42:7");
}

TEST_F(NetApiTest, RepliesBecomeResults) {
  TestServer server;
  Net& net = make_net(server.url(""));
  struct Case {
    CannedReply reply;
    bool ok;
    const char* data;
    const char* error;
  };
  // Success follows the status, not the body: a 200 with unreadable JSON is still ok, with an
  // empty object as data. The error text is checked for successes too, where it falls back to the
  // status code.
  const Case cases[] = {
      {{200, R"({"rooms":[]})"}, true, R"({"rooms":[]})", "Something went wrong (200)"},
      {{204, ""}, true, "{}", "Something went wrong (204)"},
      {{200, "[1,2]"}, true, "{}", "Something went wrong (200)"},
      {{200, "not json"}, true, "{}", "Something went wrong (200)"},
      {{500, "<html>oops</html>", {{"content-type", "text/html"}}},
       false,
       "{}",
       "Something went wrong (500)"},
      {{400, R"({"error":"That name is taken."})"},
       false,
       R"({"error":"That name is taken."})",
       "That name is taken."},
      {{404, R"({"detail":"x"})"}, false, R"({"detail":"x"})", "Something went wrong (404)"},
  };
  for (const Case& c : cases) {
    server.reply("/api/rooms", c.reply);
    auto result = run(net.rooms());
    ASSERT_TRUE(result.has_value());
    SCOPED_TRACE(c.reply.body);
    EXPECT_EQ(result->ok, c.ok);
    EXPECT_EQ(result->code, c.reply.status);
    EXPECT_EQ(json::write(result->data), c.data);
    EXPECT_EQ(Net::error_text(*result), c.error);
  }
}

TEST_F(NetApiTest, NoReplyIsCodeZeroWithTheConnectionText) {
  std::string base;
  {
    // The server lives only inside this block, so afterwards its address is well formed but
    // nothing answers there.
    TestServer gone;
    base = gone.url("");
  }
  Net& net = make_net(base);
  auto result = run(net.rooms());
  ASSERT_TRUE(result.has_value());
  EXPECT_FALSE(result->ok);
  EXPECT_EQ(result->code, 0);
  EXPECT_TRUE(result->data.empty());
  EXPECT_EQ(Net::error_text(*result), "Can't reach the server. Check your connection.");
  // Code 0 wins over whatever the data holds.
  EXPECT_EQ(Net::error_text({false, 0, {{"error", "ignored"}}}),
            "Can't reach the server. Check your connection.");
}

TEST_F(NetApiTest, OverlappingCallsEachGetTheirOwnReply) {
  TestServer server;
  server.reply("/api/rooms", {200, R"({"which":"rooms"})"});
  server.reply("/api/me", {200, R"({"which":"me"})"});
  Net& net = make_net(server.url(""));
  // The results are shared with the spawned chains, which may still be running if a failed
  // assertion leaves the test early.
  auto rooms = std::make_shared<std::optional<ApiResult>>();
  auto me = std::make_shared<std::optional<ApiResult>>();
  anim::spawn(life.token(), detail::keep_result(net.rooms(), rooms));
  anim::spawn(life.token(), detail::keep_result(net.call_api("GET", "/api/me"), me));
  // Waits for both replies without assuming which one arrives first.
  ASSERT_TRUE(frames_until([&] { return rooms->has_value() && me->has_value(); }));
  EXPECT_EQ(json::get_text((*rooms)->data, "which"), "rooms");
  EXPECT_EQ(json::get_text((*me)->data, "which"), "me");
}

TEST_F(NetApiTest, AccountCallsStoreTheAccountOnlyWhenTheReplyHoldsAnId) {
  TestServer server;
  Net& net = make_net(server.url(""));
  struct Case {
    const char* what;
    CannedReply reply;
    bool stored;
  };
  const Case cases[] = {
      {"id and token", {200, R"({"id":"n9","token":"t9"})"}, true},
      {"numbers", {200, R"({"id":9,"token":99})"}, true},
      {"no id", {200, R"({"token":"t9"})"}, false},
      {"not an object", {200, "[]"}, false},
      {"failure with an id", {500, R"({"id":"n9","token":"t9"})"}, false},
  };
  for (bool transfer : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (transfer ? " (transfer)" : " (create)"));
      const boost::json::object old{{"id", "old"}, {"token", "old"}};
      // Store and file both go back to a known state, otherwise an account saved by the previous
      // case could pass for one saved by this case.
      store().data = Store::defaults();
      store().data["name"] = "Before";
      if (transfer) store().data["account"] = old;
      store().save();
      server.reply(transfer ? "/api/transfer/claim" : "/api/player", c.reply);
      auto result = run(transfer ? net.claim_transfer("AB12") : net.create_account("Ana", 3));
      ASSERT_TRUE(result.has_value());
      // What is on disk tells whether the store saved.
      Store reread(sound, store().path());
      if (c.stored) {
        // The expected account keeps the JSON types of the reply, so {"id":9,"token":99} has to be
        // stored as numbers and not as text. The parse result is read unchecked because each case
        // marked stored has an object body with both keys.
        auto parsed = json::parse_object(c.reply.body);
        const boost::json::object want{{"id", parsed->at("id")}, {"token", parsed->at("token")}};
        EXPECT_EQ(json::get_object(store().data, "account"), want);
        EXPECT_EQ(json::get_object(reread.data, "account"), want);
        EXPECT_TRUE(net.has_account());
        // Creating an account takes the chosen name; a transfer leaves it to the next refresh.
        EXPECT_EQ(json::get_text(reread.data, "name"), transfer ? "Before" : "Ana");
      } else {
        // After a failure the account is what the case began with: the old one for a transfer, an
        // empty object for a creation.
        EXPECT_EQ(json::get_object(store().data, "account"),
                  transfer ? old : boost::json::object());
        EXPECT_EQ(json::get_text(reread.data, "name"), "Before");
      }
    }
  }
}

TEST_F(NetApiTest, RefreshReplacesTheSnapshotOnlyOnSuccess) {
  TestServer server;
  Net& net = make_net(server.url(""));
  int changes = 0;
  // Counts the notifications: the successful refresh gives one, and the failed refresh after it
  // must leave the count at 1.
  store().changed.connect(life.token(), [&] { ++changes; });
  server.reply("/api/me", {200, R"({"profile":{"name":"Ana","avatar":7,"coins":5}})"});
  ASSERT_TRUE(run(net.refresh())->ok);
  EXPECT_EQ(store().coins(), 5);
  EXPECT_EQ(json::get_text(store().data, "name"), "Ana");
  EXPECT_EQ(changes, 1);
  server.reply("/api/me", {401, R"({"error":"Unknown player."})"});
  auto failed = run(net.refresh());
  EXPECT_EQ(failed->code, 401);
  EXPECT_EQ(store().coins(), 5);
  EXPECT_EQ(changes, 1);
}

// The requests a fake transport was handed.
class RecordingTransport : public NetTransport {
 public:
  // The callback runs before request() returns, so the caller gets its reply without any network
  // frame in between.
  void request(net::HttpRequest request, net::HttpCallback done) override {
    seen.push_back(request);
    net::HttpResponse response;
    response.status = 200;
    response.body = "{}";
    done(response);
  }
  std::unique_ptr<TableSocket> connect(const std::string&, std::size_t) override { return nullptr; }
  std::vector<net::HttpRequest> seen;
};

TEST_F(NetApiTest, RequestsHaveTheTimeoutAndAskForGzip) {
  auto transport = std::make_unique<RecordingTransport>();
  // The reference is taken before ownership moves into the Net, and it is usable only while
  // net_service keeps that transport alive.
  RecordingTransport& recording = *transport;
  Net& net = make_net("http://api.test:1/", std::move(transport));
  // The trailing slash is dropped from the base, so joining it with "/api/rooms" gives one slash
  // and not two.
  EXPECT_EQ(net.base(), "http://api.test:1");
  run(net.rooms());
  ASSERT_EQ(recording.seen.size(), 1u);
  EXPECT_EQ(recording.seen[0].url, "http://api.test:1/api/rooms");
  EXPECT_DOUBLE_EQ(recording.seen[0].timeout_seconds, 12.0);
  // A browser negotiates compression itself, so the flag is expected only outside it.
  EXPECT_EQ(recording.seen[0].accept_gzip, !core::is_browser());
}

TEST_F(NetApiTest, BaseAddressFromEnvironmentAndArguments) {
  struct Case {
    const char* env;  // nullptr: unset
    std::vector<std::string> args;
    const char* base;
  };
  const Case cases[] = {
      {nullptr, {}, "http://127.0.0.1:8787"},
      {"", {}, "http://127.0.0.1:8787"},
      {"http://env:1", {}, "http://env:1"},
      {"http://env:1", {"--api=http://arg:2"}, "http://arg:2"},
      {nullptr, {"--api=http://one:1", "--api=http://two:2"}, "http://two:2"},
  };
  for (const Case& c : cases) {
    // The variable belongs to the whole process, so each case sets or clears it and never inherits
    // the value of the case before.
    if (c.env) {
      ::setenv("DROVIK_API", c.env, 1);
    } else {
      ::unsetenv("DROVIK_API");
    }
    // The arguments must be in place before the Net is constructed, since its constructor reads
    // them.
    core::ScopedTestArgs args(c.args);
    Net net;
    EXPECT_EQ(net.base(), c.base) << (c.env ? c.env : "(unset)");
  }
  ::unsetenv("DROVIK_API");
}

}  // namespace
}  // namespace drovik::testing
