// A finished round is settled by a storage job while the server's thread goes on. Held by a lock
// another connection keeps on a seated player's account, the settlement waits: the lobby still
// answers meanwhile. A stop that comes then (SIGTERM with a grace time, or SIGINT) waits for it,
// so the round's coins are stored once the lock goes and the ledger audits clean; with a grace
// time the players also see the result.

#include <gtest/gtest.h>
#include <signal.h>

#include "tests/server/process/program_dir.hpp"
#include "tests/server/process/two_players.hpp"
#include "tests/server/support/outside_postgres.hpp"
#include "tests/server/support/test_postgres.hpp"

namespace json = boost::json;
using namespace drovik::server::testing;
using namespace std::chrono_literals;

namespace {

struct Stop {
  const char* name;
  int signal;
  const char* grace;
  const char* logged;  // what the log shows once the stop began
  bool result_shown;
};

const Stop STOPS[] = {
    {"GraceTime", SIGTERM, "--grace=60", "opening no new tables", true},
    {"AtOnce", SIGINT, "--grace=0", "signal 2: shutting down", false},
};

class SettlementDrain : public ProgramDir, public ::testing::WithParamInterface<Stop> {};

TEST_P(SettlementDrain, AStopWaitsForTheSettlementInTheQueue) {
  const Stop& stop = GetParam();
  TestDatabase db;
  ASSERT_FALSE(db.uri().empty()) << db.error();
  std::string host;
  {
    ServerProcess s(DROVIK_SERVER_BIN, with_lock_timeout(db.uri(), "10min"), path("run.log"),
                    {.time_scale = "0.05",
                     .extra_args = {PLAYED_ROUND_SEED, "--wait-for-players", stop.grace}});
    ASSERT_NE(s.port(), 0) << s.log();
    TwoPlayers players;
    ASSERT_TRUE(players.sit(s)) << s.log();
    host = players.host;
    OutsidePostgres holder(db.uri()), watcher(db.uri());
    ASSERT_TRUE(holder.ok() && watcher.ok());
    holder.run("BEGIN");
    holder.run("SELECT id FROM accounts WHERE id = " + host.substr(0, host.find(':')) +
               " FOR UPDATE");
    // The bots play the round out; its settlement waits for the host's account.
    players.a.send({{"t", "auto"}, {"on", true}});
    players.b.send({{"t", "auto"}, {"on", true}});
    ASSERT_TRUE(eventually([&] { return watcher.waiting_on_locks() == 1; })) << s.log();
    // Meanwhile the loop and the other storage threads serve.
    EXPECT_EQ(s.call("GET", "/api/me", "", players.guest).status, 200);
    EXPECT_EQ(s.call("GET", "/api/rooms").status, 200);

    kill(s.pid(), stop.signal);
    ASSERT_TRUE(s.log_shows(stop.logged)) << s.log();
    holder.run("COMMIT");
    if (stop.result_shown) {
      EXPECT_TRUE(
          players.a.wait_for([](const json::object& m) { return has_event(m, "result"); }, 30s))
          << s.log();
    }
    EXPECT_EQ(s.wait_exit(30), 0) << s.log();
  }
  ServerProcess again(DROVIK_SERVER_BIN, db.uri(), path("again.log"));
  ASSERT_NE(again.port(), 0) << again.log();
  EXPECT_EQ(rounds_of(again, host), 1) << again.log();
  const ProgramRun audit = run_program({"--audit", "--db=" + db.uri()});
  EXPECT_EQ(audit.status, 0) << audit.output;
  EXPECT_NE(audit.output.find("audit: clean"), std::string::npos) << audit.output;
}

INSTANTIATE_TEST_SUITE_P(Stops, SettlementDrain, ::testing::ValuesIn(STOPS),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
