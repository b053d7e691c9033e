// The program's figures at /metrics on their own address, and its health check: requests and
// latency by route (never by raw path), tables, players, rounds and storage errors.

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>

#include <boost/json.hpp>
#include <optional>
#include <sstream>

#include "tests/server/process/program_dir.hpp"
#include "tests/server/support/server_process.hpp"

namespace json = boost::json;
using namespace drovik::server::testing;
using namespace std::chrono_literals;

namespace {

class Metrics : public ProgramDir {
 protected:
  // Starts the program with /metrics on a free port, set in a configuration file.
  void start(std::vector<std::string> args = {}) {
    args.push_back("--config=" + write("server.conf", "metrics = 127.0.0.1:0\n").string());
    _server.emplace(DROVIK_SERVER_BIN, path("server.db"), path("server.log"),
                    ProcessOptions{.extra_args = args});
    ASSERT_NE(_server->port(), 0) << _server->log();
    const std::string log = _server->log();
    const auto at = log.find("metrics on 127.0.0.1:");
    ASSERT_NE(at, std::string::npos) << log;
    _metrics_port = static_cast<uint16_t>(std::stoi(log.substr(at + 21)));
  }

  std::string page() const {
    auto scrape = http_call(_metrics_port, "GET", "/metrics");
    EXPECT_EQ(scrape.status, 200);
    EXPECT_EQ(scrape.header("content-type"), "text/plain; version=0.0.4; charset=utf-8");
    return scrape.text;
  }

  // The value of the series named exactly `series`, or nothing when the page lacks it.
  std::optional<double> value(const std::string& series) const {
    std::istringstream in(page());
    for (std::string line; std::getline(in, line);) {
      if (line.starts_with(series + " ")) return std::stod(line.substr(series.size() + 1));
    }
    return std::nullopt;
  }

  std::optional<ServerProcess> _server;
  uint16_t _metrics_port = 0;
};

TEST_F(Metrics, RequestsAreCountedByRouteWhateverThePath) {
  start();
  ServerProcess& s = *_server;
  const std::string who = s.new_player();
  ASSERT_EQ(s.call("GET", "/api/me", "", who).status, 200);
  ASSERT_EQ(s.call("GET", "/api/me?x=1", "", who).status, 200);
  for (const char* target : {"/api/rounds/12", "/api/rounds/somewhere-else"}) {
    EXPECT_EQ(s.call("GET", target, "", who).status, 404) << target;
  }
  for (const char* target : {"/api/what/ever", "/metrics", "/x?y"}) {
    EXPECT_EQ(s.call("GET", target).status, 404) << target;
  }
  EXPECT_EQ(s.call("DELETE", "/api/me", "", who).status, 405);

  const struct {
    std::string series;
    double value;
  } expected[] = {
      {R"(drovik_http_requests_total{route="/api/player",status="200"})", 1},
      {R"(drovik_http_requests_total{route="/api/me",status="200"})", 2},
      {R"(drovik_http_requests_total{route="/api/me",status="405"})", 1},
      {R"(drovik_http_requests_total{route="/api/rounds/<id>",status="404"})", 2},
      {R"(drovik_http_requests_total{route="other",status="404"})", 3},
      {R"(drovik_http_request_duration_seconds_count{route="/api/me"})", 3},
      {R"(drovik_http_request_duration_seconds_bucket{route="/api/me",le="+Inf"})", 3},
      {"drovik_tables", 0},
      {"drovik_players", 0},
      {"drovik_rounds_ended_total", 0},
      {"drovik_storage_errors_total", 0},
      {"drovik_draining", 0},
  };
  for (const auto& e : expected) EXPECT_EQ(value(e.series), e.value) << e.series << "\n" << page();
  for (const char* raw : {"/api/rounds/12", "somewhere-else", "/api/what/ever", "/x"}) {
    EXPECT_EQ(page().find(raw), std::string::npos) << raw;
  }
  // The histogram's buckets only grow.
  std::optional<double> previous;
  std::istringstream in(page());
  for (std::string line; std::getline(in, line);) {
    if (!line.starts_with(R"(drovik_http_request_duration_seconds_bucket{route="/api/me")")) {
      continue;
    }
    const double count = std::stod(line.substr(line.rfind(' ') + 1));
    if (previous) {
      EXPECT_GE(count, *previous) << line;
    }
    previous = count;
  }

  EXPECT_EQ(http_call(_metrics_port, "HEAD", "/metrics").status, 200);
  EXPECT_EQ(http_call(_metrics_port, "POST", "/metrics").status, 405);
  EXPECT_EQ(http_call(_metrics_port, "GET", "/api/me").status, 404);
}

TEST_F(Metrics, TablesPlayersAndRoundsAreShown) {
  // The seat is held for the test's socket: at the time scale of the tests an unclaimed seat
  // is given away after 100 ms, which a loaded machine can take to send the hello.
  start({"--deal-seed=1", "--wait-for-players"});
  ServerProcess& s = *_server;
  const std::string who = s.new_player();
  auto match = s.call("POST", "/api/match", R"({"room":"practice"})", who);
  ASSERT_EQ(match.status, 200) << match.text;
  WsClient ws;
  ASSERT_TRUE(ws.connect(s.port(), "/api/table/" + std::string(match.json["table"].as_string())));
  ws.send({{"t", "hello"},
           {"id", who.substr(0, who.find(':'))},
           {"token", who.substr(who.find(':') + 1)}});
  ws.send({{"t", "auto"}, {"on", true}});
  const auto ended = ws.wait_for(
      [](const json::object& m) {
        if (m.at("t") != "update") return false;
        for (const auto& ev : m.at("ev").as_array()) {
          if (ev.as_object().at("e") == "result") return true;
        }
        return false;
      },
      20s);
  ASSERT_TRUE(ended) << s.log();
  EXPECT_EQ(value("drovik_tables"), 1);
  EXPECT_EQ(value("drovik_players"), 1);
  EXPECT_GE(value("drovik_rounds_ended_total").value_or(0), 1);
  EXPECT_GE(value("drovik_rounds_per_minute").value_or(0), 1);
  EXPECT_EQ(value(R"(drovik_http_requests_total{route="/api/table/<id>",status="101"})"), 1);
  EXPECT_GE(value("drovik_open_connections").value_or(0), 1);
}

TEST_F(Metrics, AStorageFailureIsCounted) {
  start();
  ServerProcess& s = *_server;
  ASSERT_FALSE(s.new_player().empty());
  // Another connection holds the database's write lock past the server's patience.
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(path("server.db").c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
  auto refused = s.call("POST", "/api/player", R"({"name":"Blocked","avatar":1})");
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  EXPECT_EQ(refused.status, 500) << refused.text;
  EXPECT_EQ(value("drovik_storage_errors_total"), 1) << page();
  EXPECT_EQ(value(R"(drovik_http_requests_total{route="/api/player",status="500"})"), 1);
}

TEST_F(Metrics, AreOffUnlessAskedFor) {
  ServerProcess s(DROVIK_SERVER_BIN, path("plain.db"), path("plain.log"));
  ASSERT_NE(s.port(), 0) << s.log();
  EXPECT_EQ(s.log().find("metrics on"), std::string::npos) << s.log();
  EXPECT_EQ(s.call("GET", "/metrics").status, 404);
}

TEST_F(Metrics, HealthAnswersGetAndHead) {
  ServerProcess s(DROVIK_SERVER_BIN, path("plain.db"), path("plain.log"));
  ASSERT_NE(s.port(), 0) << s.log();
  auto get = s.call("GET", "/api/health");
  EXPECT_EQ(get.status, 200);
  EXPECT_EQ(get.text, R"({"ok":true})");
  auto head = s.call("HEAD", "/api/health");
  EXPECT_EQ(head.status, 200);
  EXPECT_EQ(head.text, "");
  EXPECT_EQ(head.header("content-length"), std::to_string(get.text.size()));
  EXPECT_EQ(s.call("POST", "/api/health").status, 405);
}

}  // namespace
