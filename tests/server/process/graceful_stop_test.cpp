// SIGTERM with a grace time: no new table opens, the round in play is played to its end and
// settled, then the program stops; a round still going when the time is up is dropped as a plain
// stop drops it.

#include <gtest/gtest.h>
#include <signal.h>

#include <boost/json.hpp>

#include "tests/server/process/program_dir.hpp"
#include "tests/server/process/two_players.hpp"
#include "tests/server/support/server_process.hpp"

namespace json = boost::json;
using namespace drovik::server::testing;
using namespace std::chrono_literals;

namespace {

class GracefulStop : public ProgramDir {};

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
