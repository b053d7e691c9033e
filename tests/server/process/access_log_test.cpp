// The access log of the program: one line per request and per table connection, with the
// caller's address (the forwarded one behind a trusted proxy), never a token, a code or a query.

#include <gtest/gtest.h>
#include <signal.h>

#include <boost/json.hpp>
#include <regex>
#include <sstream>

#include "tests/server/process/program_dir.hpp"
#include "tests/server/support/server_process.hpp"

namespace json = boost::json;
using namespace drovik::server::testing;
using namespace std::chrono_literals;

namespace {

// Starts the real server program, sends it HTTP requests and a WebSocket connection, and reads its
// log file to check the lines written. The tests pick out the access lines with access_lines() and
// count them by the text they hold. Lines are gathered before they are written, so a test has to
// wait for a line or stop the server before it counts.
class AccessLog : public ProgramDir {};

std::vector<std::string> access_lines(const std::string& log) {
  // A stamp has 10 + 1 + 8 + 1 = 20 characters. Looking for the word at that place alone keeps out
  // messages that mention access elsewhere. The size check comes first because substr() throws
  // when it starts past the end.
  constexpr std::size_t STAMP = 20;
  std::vector<std::string> lines;
  std::istringstream in(log);
  for (std::string line; std::getline(in, line);) {
    // After the time stamp ("2026-12-30T16:20:00Z"), where the server's other lines say more.
    if (line.size() > STAMP && line.substr(STAMP, 8) == " access ") lines.push_back(line);
  }
  return lines;
}

int count_with(const std::vector<std::string>& lines, const std::string& text) {
  int n = 0;
  for (const auto& line : lines) n += line.find(text) != std::string::npos ? 1 : 0;
  return n;
}

std::string signup_body() {
  return json::serialize(json::object{{"name", "Logged"}, {"avatar", 1}});
}

TEST_F(AccessLog, EveryRequestAndTableConnectionIsOneLineWithoutSecrets) {
  ServerProcess s(DROVIK_SERVER_BIN, path("server.db"), path("server.log"));
  ASSERT_NE(s.port(), 0) << s.log();
  const std::string who = s.new_player();
  ASSERT_FALSE(who.empty()) << s.log();
  const std::string token = who.substr(who.find(':') + 1);
  ASSERT_EQ(s.call("GET", "/api/me?token=query-secret", "", who).status, 200);
  auto issued = s.call("POST", "/api/transfer", "{}", who);
  ASSERT_EQ(issued.status, 200) << issued.text;
  const std::string code(issued.json["code"].as_string());
  const std::string claim = json::serialize(json::object{{"code", code}});
  ASSERT_EQ(s.call("POST", "/api/transfer/claim", claim).status, 200);
  EXPECT_EQ(s.call("GET", "/api/no/such%20place").status, 404);

  auto match = s.call("POST", "/api/match", R"({"room":"practice"})", s.new_player());
  ASSERT_EQ(match.status, 200) << match.text;
  const std::string table(match.json["table"].as_string());
  {
    WsClient ws;
    ASSERT_TRUE(ws.connect(s.port(), "/api/table/" + table + "?from=test"));
    // A wrong token: the server answers with a fatal error and closes the connection.
    ws.send_text(R"({"t":"hello","id":"1","token":"not-this-one"})");
    EXPECT_TRUE(ws.wait_for([](const json::object& m) { return m.at("t") == "error"; }, 10s));
  }
  // Waits for the connection's line, which may reach the file after the socket has closed; 101 is
  // the status of a WebSocket upgrade.
  ASSERT_TRUE(s.log_shows("GET /api/table/" + table + " 101 ")) << s.log();

  const auto lines = access_lines(s.log());
  // The status stands right after the path in each text, so /api/transfer does not also match the
  // claim, and /api/me 200 shows that the query was cut off. The two sign-ups are the first player
  // and the one made for the match.
  const struct {
    std::string text;
    int count;
  } expected[] = {
      {" access 127.0.0.1 POST /api/player 200 ", 2},
      {" access 127.0.0.1 GET /api/me 200 ", 1},
      {" access 127.0.0.1 POST /api/transfer 200 ", 1},
      {" access 127.0.0.1 POST /api/transfer/claim 200 ", 1},
      {" access 127.0.0.1 GET /api/no/such%20place 404 ", 1},
      {" access 127.0.0.1 POST /api/match 200 ", 1},
      {" access 127.0.0.1 GET /api/table/" + table + " 101 ", 1},
  };
  for (const auto& e : expected) EXPECT_EQ(count_with(lines, e.text), e.count) << e.text;
  // Two sign-ups and six single requests make 8, so nothing else was logged.
  EXPECT_EQ(lines.size(), 8u) << s.log();
  const std::regex shape(R"(^\S+Z access \S+ [A-Z]+ /\S* \d{3} \d+\.\d\dms$)");
  for (const auto& line : lines) EXPECT_TRUE(std::regex_match(line, shape)) << line;
  // Searched in the whole log, so the server's other messages are covered as well.
  for (const std::string& secret : {token, code, std::string("query-secret"),
                                    std::string("from=test"), std::string("not-this-one")}) {
    EXPECT_EQ(s.log().find(secret), std::string::npos) << secret;
  }
}

TEST_F(AccessLog, BehindATrustedProxyEachForwardedClientHasItsOwnSignUps) {
  // Twenty sign-ups per address in a window: a proxy's clients must not share them.
  const struct {
    std::vector<std::string> args;
    int refused_from;  // the first sign-up refused, 0 for none
  } cases[] = {
      {{"--trust-proxy=127.0.0.1"}, 0},
      {{}, 21},
  };
  int run = 0;
  for (const auto& c : cases) {
    ++run;
    ServerProcess s(DROVIK_SERVER_BIN, path("server" + std::to_string(run) + ".db"),
                    path("server" + std::to_string(run) + ".log"),
                    {.extra_args = c.args, .rate_limits = true});
    ASSERT_NE(s.port(), 0) << s.log();
    for (int i = 1; i <= 22; ++i) {
      // The client is the last address in the header. The first is the same in all requests;
      // counting by it would refuse sign-up 21 in the trusted run too.
      CallFrom proxy{"127.0.0.1",
                     {{"X-Forwarded-For", "198.51.100.9, 203.0.113." + std::to_string(i)}}};
      const int status =
          http_call_from(proxy, s.port(), "POST", "/api/player", signup_body()).status;
      const bool refused = c.refused_from != 0 && i >= c.refused_from;
      EXPECT_EQ(status, refused ? 429 : 200) << "sign-up " << i << " of run " << run;
    }
    // Stopping first gets all 22 lines into the file, the refused sign-ups included.
    EXPECT_EQ(s.stop_with(SIGTERM), 0);
    const auto lines = access_lines(s.log());
    EXPECT_EQ(lines.size(), 22u) << s.log();
    if (c.refused_from == 0) {
      EXPECT_EQ(count_with(lines, " access 203.0.113.22 POST /api/player 200 "), 1) << s.log();
      EXPECT_EQ(count_with(lines, " access 127.0.0.1 "), 0) << s.log();
    } else {
      // These are sign-ups 21 and 22. Without the option the header is ignored, so all 22 count
      // for the address of the connection.
      EXPECT_EQ(count_with(lines, " access 127.0.0.1 POST /api/player 429 "), 2) << s.log();
    }
  }
}

TEST_F(AccessLog, NoAccessLogWritesNoLine) {
  ServerProcess s(DROVIK_SERVER_BIN, path("server.db"), path("server.log"),
                  {.extra_args = {"--no-access-log"}});
  ASSERT_NE(s.port(), 0) << s.log();
  ASSERT_FALSE(s.new_player().empty());
  EXPECT_EQ(s.call("GET", "/api/health").status, 200);
  // Stopping writes whatever was gathered, so nothing can still be on its way.
  EXPECT_EQ(s.stop_with(SIGTERM), 0);
  // This message holds the word access too, but not right after the stamp, so access_lines()
  // passes over it.
  EXPECT_NE(s.log().find("no access log"), std::string::npos) << s.log();
  EXPECT_TRUE(access_lines(s.log()).empty()) << s.log();
}

}  // namespace
