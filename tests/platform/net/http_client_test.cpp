/*
 * Drives HttpClient against real local servers that share its event loop, so nothing moves on
 * either side until a test polls. Most tests go through fetch, which starts one request and polls
 * until its callback has stored a reply. Those about handles and cancelling call the client
 * directly and poll in steps. A failed request still calls back, with status 0 and a reason in
 * error.
 */
#include "platform/net/http_client.hpp"

#include <gtest/gtest.h>

#include <map>

#include "tests/platform/support/test_servers.hpp"

namespace drovik::net {
namespace {

using test::CannedReply;
using test::ReceivedRequest;
using test::TestServer;

// Sends one request and polls the loop until its reply (or five seconds).
HttpResponse fetch(HttpRequest request, HttpClient client = HttpClient()) {
  std::optional<HttpResponse> reply;
  client.request(std::move(request), [&](HttpResponse r) { reply = std::move(r); });
  EXPECT_TRUE(event_loop().poll_until([&] { return reply.has_value(); }, 5.0));
  // Without a reply the expectation above has already failed; an empty response lets the calling
  // test go on to its own checks.
  return reply.value_or(HttpResponse{});
}

HttpRequest get(std::string url) {
  HttpRequest request;
  request.url = std::move(url);
  return request;
}

TEST(HttpClient, ReportsStatusBodyAndHeaders) {
  struct Case {
    const char* path;
    int status;
    std::string body;
  };
  const std::vector<Case> cases = {
      {"/ok", 200, R"({"coins":1200})"},
      {"/empty", 204, ""},
      {"/denied", 401, R"({"error":"unknown player"})"},
      {"/broken", 500, "<html>Internal Server Error</html>"},
  };
  // The map points into cases, which is const and outlives the server, so the pointers stay valid
  // while the handler runs.
  std::map<std::string, const Case*> routes;
  for (const auto& c : cases) routes[c.path] = &c;
  TestServer server([&](const ReceivedRequest& request) {
    const Case& c = *routes.at(request.target);
    return test::answer(c.status, c.body, {{"X-Route", c.path}});
  });
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    const HttpResponse response = fetch(get(server.url(c.path)));
    EXPECT_EQ(response.status, c.status);
    EXPECT_EQ(response.body, c.body);
    EXPECT_EQ(response.error, "");
    // The server sends "X-Route" and the lookup uses lower case, so this also checks that header
    // names match regardless of case.
    EXPECT_EQ(response.header("x-route"), c.path);
  }
}

TEST(HttpClient, SendsMethodTargetHeadersAndBody) {
  TestServer server([](const ReceivedRequest&) { return CannedReply{}; });
  HttpRequest post = get(server.url("/api/refill?x=1"));
  post.method = "POST";
  post.headers = {{"content-type", "application/json"}, {"x-player", "7:secret"}};
  post.body = "{}";
  HttpRequest patch = get(server.url("/api/player"));
  patch.method = "PATCH";
  patch.body = R"({"name":"Ann"})";
  HttpRequest plain = get(server.url("/api/me"));
  plain.headers = {{"content-type", "application/json"}};
  // Each fetch waits for its reply before the next request starts, which is why seen[0], seen[1]
  // and seen[2] below follow this order.
  for (const auto& request : {post, patch, plain}) EXPECT_EQ(fetch(request).status, 200);

  const auto& seen = server.requests();
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0].method, "POST");
  EXPECT_EQ(seen[0].target, "/api/refill?x=1");
  EXPECT_EQ(seen[0].body, "{}");
  EXPECT_EQ(seen[0].header("x-player"), "7:secret");
  EXPECT_EQ(seen[0].header("content-type"), "application/json");
  EXPECT_EQ(seen[0].header("host"), server.url("").substr(7));
  EXPECT_EQ(seen[1].method, "PATCH");
  EXPECT_EQ(seen[1].body, R"({"name":"Ann"})");
  EXPECT_EQ(seen[2].method, "GET");
  EXPECT_EQ(seen[2].body, "");
  EXPECT_EQ(seen[2].header("content-type"), "application/json");
  EXPECT_FALSE(seen[2].header("x-player"));
  EXPECT_FALSE(seen[2].header("accept-encoding"));  // only asked for when wanted
}

TEST(HttpClient, AsksForAndInflatesGzip) {
  std::string big;
  for (int i = 0; i < 5000; ++i) big += R"({"id":)" + std::to_string(i) + R"(,"name":"row"},)";
  TestServer server([&](const ReceivedRequest& request) {
    CannedReply reply = test::answer(200, big);
    // The server compresses only when the request offers gzip, so a compressed reply proves that
    // the client asked for it.
    reply.gzip = request.header("accept-encoding").value_or("").find("gzip") != std::string::npos;
    return reply;
  });
  HttpRequest request = get(server.url("/api/leaderboard"));
  request.accept_gzip = true;
  const HttpResponse response = fetch(request);
  EXPECT_EQ(response.status, 200);
  // The header still says gzip although the body has already been inflated, so callers must not
  // inflate it again.
  EXPECT_EQ(response.header("content-encoding"), "gzip");
  EXPECT_EQ(response.body, big);
  EXPECT_EQ(server.requests().at(0).header("accept-encoding"), "gzip");
}

TEST(HttpClient, RefusesRepliesItCannotUse) {
  // 3000 equal letters pack to far less than the 2000-byte limit set below, so only the inflated
  // size can break it.
  const std::string packed = test::gzip_compress(std::string(3000, 'a'));
  struct Case {
    const char* name;
    CannedReply reply;
    bool accept_gzip;
  };
  const std::vector<Case> cases = {
      {"corrupt gzip", test::answer(200, "definitely not gzip", {{"Content-Encoding", "gzip"}}),
       true},
      {"body over the limit", test::answer(200, std::string(2001, 'b')), false},
      {"inflates over the limit", test::answer(200, packed, {{"Content-Encoding", "gzip"}}), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TestServer server([&](const ReceivedRequest&) { return c.reply; });
    HttpClient client;
    // The plain body of 2001 bytes is one over this limit, while the corrupt one is far below it
    // and has to fail in decoding.
    client.set_max_body_bytes(2000);
    HttpRequest request = get(server.url("/"));
    request.accept_gzip = c.accept_gzip;
    const HttpResponse response = fetch(request, client);
    EXPECT_EQ(response.status, 0);
    EXPECT_NE(response.error, "");
  }
}

TEST(HttpClient, NoReplyGivesStatusZeroAndAReason) {
  TestServer silent([](const ReceivedRequest&) {
    CannedReply reply;
    reply.silent = true;
    return reply;
  });
  struct Case {
    const char* name;
    HttpRequest request;
  };
  HttpRequest timeout = get(silent.url("/api/me"));
  // Far shorter than the five seconds fetch waits, so the client's own timeout ends the request.
  timeout.timeout_seconds = 0.3;
  HttpRequest bad_method = get(silent.url("/"));
  bad_method.method = "FETCH";
  HttpRequest bad_header = get(silent.url("/"));
  // Sent as it stands, this value would end its line and add a second header, x-admin.
  bad_header.headers = {{"x-player", "1:t\r\nx-admin: 1"}};
  const std::vector<Case> cases = {
      {"refused", get("http://127.0.0.1:" + std::to_string(test::unused_port()) + "/")},
      {"never answers", timeout},
      {"not an address", get("server/api/me")},
      {"not http", get("ws://127.0.0.1:1/")},
      {"unknown method", bad_method},
      {"line break in a header", bad_header},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const HttpResponse response = fetch(c.request);
    EXPECT_EQ(response.status, 0);
    EXPECT_NE(response.error, "");
    EXPECT_EQ(response.body, "");
  }
  // Sends the timeout request a second time, after its run in the loop above; that makes the two
  // requests counted below.
  EXPECT_EQ(fetch(timeout).error, "timed out");
  // The silent server saw only the timed-out requests; the malformed ones never left.
  EXPECT_EQ(silent.requests().size(), 2u);
}

TEST(HttpClient, CallbackRunsFromThePollEvenWhenTheRequestCannotStart) {
  HttpClient client;
  bool called = false;
  // Even an address that cannot be parsed is reported through the loop: request() returns first
  // with a pending handle, and the callback comes with a later poll. Callers can therefore finish
  // their own setup before it runs.
  const HttpHandle handle = client.request(get("nonsense"), [&](HttpResponse) { called = true; });
  EXPECT_FALSE(called);
  EXPECT_TRUE(handle.pending());
  EXPECT_TRUE(event_loop().poll_until([&] { return called; }, 5.0));
  EXPECT_FALSE(handle.pending());
}

TEST(HttpClient, RequestsInFlightAreIndependent) {
  TestServer server([](const ReceivedRequest& request) {
    CannedReply reply = test::answer(200, "reply to " + request.target);
    reply.silent = request.target == "/slow";
    return reply;
  });
  HttpClient client;
  std::optional<HttpResponse> slow;
  HttpRequest slow_request = get(server.url("/slow"));
  // Longer than the five seconds the fast replies may take, so the slow request cannot time out
  // before it is checked.
  slow_request.timeout_seconds = 30;
  HttpHandle slow_handle =
      client.request(slow_request, [&](HttpResponse r) { slow = std::move(r); });

  std::map<std::string, HttpResponse> replies;
  for (int i = 0; i < 6; ++i) {
    const std::string path = "/fast" + std::to_string(i);
    // The path is captured by value because it ends with this pass of the loop, long before the
    // reply comes. The returned handle is dropped at once, and the test relies on the request
    // carrying on without it.
    client.request(get(server.url(path)), [&, path](HttpResponse r) { replies[path] = r; });
  }
  ASSERT_TRUE(event_loop().poll_until([&] { return replies.size() == 6; }, 5.0));
  for (const auto& [path, response] : replies) {
    EXPECT_EQ(response.status, 200);
    EXPECT_EQ(response.body, "reply to " + path);
  }
  EXPECT_FALSE(slow);  // still waiting on its own connection
  EXPECT_TRUE(slow_handle.pending());
  // The slow callback writes to a local variable, so the request is cancelled before the test
  // returns.
  slow_handle.cancel();
  EXPECT_FALSE(slow_handle.pending());
}

TEST(HttpClient, CancelledRequestNeverCallsBack) {
  bool answer = false;
  TestServer server([&](const ReceivedRequest&) {
    CannedReply reply;
    reply.silent = !answer;
    return reply;
  });
  HttpClient client;
  bool called = false;
  HttpHandle handle = client.request(get(server.url("/")), [&](HttpResponse) { called = true; });
  // Waits until the server has read the request, so that the cancel hits one that is truly in
  // flight.
  ASSERT_TRUE(event_loop().poll_until([&] { return server.requests().size() == 1; }, 5.0));
  handle.cancel();
  // The condition is never true, so this polls for the full 0.1 seconds and gives a stray callback
  // time to show up.
  event_loop().poll_until([] { return false; }, 0.1);
  EXPECT_FALSE(called);

  // Cancelling before the loop has run anything at all works the same.
  answer = true;
  // The handler reads answer when a request arrives, so this one would get a reply if the cancel
  // did not hold.
  HttpHandle early = client.request(get(server.url("/")), [&](HttpResponse) { called = true; });
  early.cancel();
  event_loop().poll_until([] { return false; }, 0.2);
  EXPECT_FALSE(called);
}

TEST(HttpClient, HttpsVerifiesTheServerName) {
  test::install_test_trust_store();
  TestServer trusted([](const ReceivedRequest&) { return test::answer(200, "secure"); },
                     test::TestCert::trusted);
  TestServer misnamed([](const ReceivedRequest&) { return test::answer(200, "secure"); },
                      test::TestCert::wrong_name);
  const HttpResponse good = fetch(get(trusted.url("/api/me")));
  EXPECT_EQ(good.status, 200);
  EXPECT_EQ(good.body, "secure");
  const HttpResponse bad = fetch(get(misnamed.url("/api/me")));
  EXPECT_EQ(bad.status, 0);
  EXPECT_NE(bad.error.find("certificate verify failed"), std::string::npos) << bad.error;
  // The handshake fails before any HTTP is sent, so the handler's "secure" reply is never asked
  // for.
  EXPECT_TRUE(misnamed.requests().empty());
}

}  // namespace
}  // namespace drovik::net
