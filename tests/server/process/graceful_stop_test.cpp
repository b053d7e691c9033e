// SIGTERM with a grace time: no new table opens, the round in play is played to its end and
// settled, then the program stops; a round still going when the time is up is dropped as a plain
// stop drops it.

#include <gtest/gtest.h>
#include <signal.h>

#include <boost/json.hpp>

#include "tests/server/process/program_dir.hpp"
#include "tests/server/support/server_process.hpp"

namespace json = boost::json;
using namespace drovik::server::testing;
using namespace std::chrono_literals;

namespace {

// The first Matgo deal of this seed leaves the round to be played (checked below).
constexpr const char* PLAYED_ROUND_SEED = "--deal-seed=1";

class GracefulStop : public ProgramDir {};

json::object hello_for(const std::string& who) {
  return {{"t", "hello"},
          {"id", who.substr(0, who.find(':'))},
          {"token", who.substr(who.find(':') + 1)}};
}

bool has_event(const json::object& m, const char* e) {
  if (m.at("t") != "update") return false;
  for (const auto& ev : m.at("ev").as_array()) {
    if (ev.as_object().at("e") == e) return true;
  }
  return false;
}

int64_t rounds_of(const ServerProcess& s, const std::string& who) {
  return s.call("GET", "/api/me", "", who)
      .json["profile"]
      .as_object()["rounds"]
      .to_number<int64_t>();
}

// Two players at a Matgo table whose round waits for their moves (no clock moves it for them).
struct TwoPlayers {
  std::string host, guest;
  WsClient a, b;

  ::testing::AssertionResult sit(const ServerProcess& s) {
    host = s.new_player();
    guest = s.new_player();
    auto first = s.call("POST", "/api/match", R"({"room":"mg-rookie"})", host);
    auto second = s.call("POST", "/api/match", R"({"room":"mg-rookie"})", guest);
    if (first.status != 200 || second.status != 200 || first.json != second.json) {
      return ::testing::AssertionFailure() << first.text << " " << second.text;
    }
    const std::string table = "/api/table/" + std::string(first.json["table"].as_string());
    if (!a.connect(s.port(), table) || !b.connect(s.port(), table)) {
      return ::testing::AssertionFailure() << "no connection";
    }
    a.send(hello_for(host));
    b.send(hello_for(guest));
    auto dealt = a.wait_for([](const json::object& m) { return has_event(m, "deal"); }, 10s);
    if (!dealt) return ::testing::AssertionFailure() << "no deal";
    if (has_event(*dealt, "result") || dealt->at("st").as_object().at("phase") != "playing") {
      return ::testing::AssertionFailure() << "the deal of the seed ends the round: choose another";
    }
    return ::testing::AssertionSuccess();
  }
};

TEST_F(GracefulStop, TheRoundInPlayEndsAndIsSettledButNoTableOpens) {
  std::string host;
  {
    ServerProcess s(DROVIK_SERVER_BIN, path("server.db"), path("run1.log"),
                    {.time_scale = "0.05",
                     .extra_args = {PLAYED_ROUND_SEED, "--wait-for-players", "--grace=60"}});
    ASSERT_NE(s.port(), 0) << s.log();
    TwoPlayers players;
    ASSERT_TRUE(players.sit(s)) << s.log();
    host = players.host;
    const std::string late = s.new_player();
    kill(s.pid(), SIGTERM);
    ASSERT_TRUE(s.log_shows("opening no new tables")) << s.log();
    auto refused = s.call("POST", "/api/match", R"({"room":"dv-rookie"})", late);
    EXPECT_EQ(refused.status, 503) << refused.text;
    EXPECT_EQ(refused.json["error"], "The server is restarting. Please try again in a moment.");
    EXPECT_EQ(s.call("GET", "/api/health").status, 503);
    // The players let the bot play for them; the round ends and its result reaches them.
    players.a.send({{"t", "auto"}, {"on", true}});
    players.b.send({{"t", "auto"}, {"on", true}});
    EXPECT_TRUE(
        players.a.wait_for([](const json::object& m) { return has_event(m, "result"); }, 30s))
        << s.log();
    EXPECT_EQ(s.wait_exit(30), 0) << s.log();
    EXPECT_NE(s.log().find("the rounds in play have ended"), std::string::npos) << s.log();
  }
  ServerProcess again(DROVIK_SERVER_BIN, path("server.db"), path("run2.log"));
  ASSERT_NE(again.port(), 0) << again.log();
  EXPECT_EQ(rounds_of(again, host), 1);
}

TEST_F(GracefulStop, ARoundStillGoingWhenTheTimeIsUpMovesNoCoins) {
  std::string host;
  {
    ServerProcess s(DROVIK_SERVER_BIN, path("server.db"), path("run1.log"),
                    {.time_scale = "0.05",
                     .extra_args = {PLAYED_ROUND_SEED, "--wait-for-players", "--grace=1"}});
    ASSERT_NE(s.port(), 0) << s.log();
    TwoPlayers players;
    ASSERT_TRUE(players.sit(s)) << s.log();
    host = players.host;
    kill(s.pid(), SIGTERM);
    EXPECT_EQ(s.wait_exit(30), 0) << s.log();
    EXPECT_NE(s.log().find("the grace time is over"), std::string::npos) << s.log();
  }
  ServerProcess again(DROVIK_SERVER_BIN, path("server.db"), path("run2.log"));
  ASSERT_NE(again.port(), 0) << again.log();
  EXPECT_EQ(rounds_of(again, host), 0);
  auto me = again.call("GET", "/api/me", "", host);
  EXPECT_EQ(me.json["profile"].as_object()["coins"].to_number<int64_t>(), 50000);
}

TEST_F(GracefulStop, AnIdleServerStopsAtOnceAndASecondSignalCutsTheGraceShort) {
  {
    ServerProcess s(DROVIK_SERVER_BIN, path("idle.db"), path("idle.log"),
                    {.extra_args = {"--grace=600"}});
    ASSERT_NE(s.port(), 0) << s.log();
    EXPECT_EQ(s.stop_with(SIGTERM), 0) << s.log();
    EXPECT_NE(s.log().find("the rounds in play have ended"), std::string::npos) << s.log();
  }
  ServerProcess s(DROVIK_SERVER_BIN, path("server.db"), path("busy.log"),
                  {.time_scale = "0.05",
                   .extra_args = {PLAYED_ROUND_SEED, "--wait-for-players", "--grace=600"}});
  ASSERT_NE(s.port(), 0) << s.log();
  TwoPlayers players;
  ASSERT_TRUE(players.sit(s)) << s.log();
  kill(s.pid(), SIGTERM);
  ASSERT_TRUE(s.log_shows("opening no new tables")) << s.log();
  EXPECT_EQ(s.stop_with(SIGTERM), 0) << s.log();
  EXPECT_NE(s.log().find("signal 15: shutting down"), std::string::npos) << s.log();
}

}  // namespace
