// Two drovik-server programs over one PostgreSQL database, one of them killed: until its
// heartbeat is too old the other still sends players to its table; then it opens its own, and
// its heartbeat deletes every row the killed one left.

#include <gtest/gtest.h>
#include <signal.h>

#include <boost/json.hpp>
#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "server/db/open_storage.hpp"
#include "tests/server/process/program_dir.hpp"
#include "tests/server/support/server_process.hpp"
#include "tests/server/support/test_postgres.hpp"

namespace json = boost::json;
using namespace drovik::server;
using namespace drovik::server::testing;
using namespace std::chrono_literals;

namespace {

class KilledInstance : public ProgramDir {};

ProcessOptions instance(const std::string& name) {
  ProcessOptions options;
  options.extra_args = {"--instance=" + name, "--heartbeat=0.05", "--instance-timeout=0.5"};
  return options;
}

std::string match(const ServerProcess& on, const std::string& who) {
  auto r = on.call("POST", "/api/match", R"({"room":"dv-rookie"})", who);
  EXPECT_EQ(r.status, 200) << r.text;
  return r.status == 200 ? std::string(r.json["table"].as_string()) : "";
}

// Waits for a condition that the servers reach on their own.
bool eventually(const std::function<bool()>& check, std::chrono::milliseconds limit = 20s) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < end) {
    if (check()) return true;
    std::this_thread::sleep_for(20ms);
  }
  return check();
}

TEST_F(KilledInstance, TheOtherForgetsItsTablesAndOpensItsOwn) {
  TestDatabase db;
  ASSERT_FALSE(db.uri().empty()) << db.error();
  ServerProcess a(DROVIK_SERVER_BIN, db.uri(), path("a.log"), instance("a"));
  ServerProcess b(DROVIK_SERVER_BIN, db.uri(), path("b.log"), instance("b"));
  ASSERT_NE(a.port(), 0) << a.log();
  ASSERT_NE(b.port(), 0) << b.log();
  const std::string ari = a.new_player(), bo = b.new_player();
  const std::string table = match(a, ari);
  ASSERT_EQ(table.rfind("a.", 0), 0u) << table;
  EXPECT_EQ(match(b, bo), table);

  ASSERT_EQ(a.stop_with(SIGKILL), 128 + SIGKILL);
  // Each try seats Bo at a's table again (withdrawing his earlier claim) until a is dead.
  std::string now_at;
  EXPECT_TRUE(eventually([&] {
    now_at = match(b, bo);
    return now_at.rfind("b.", 0) == 0;
  })) << now_at;

  std::string error;
  auto storage = open_storage(db.uri(), error);
  ASSERT_TRUE(storage) << error;
  std::optional<InstanceLoad> least;
  std::vector<ClaimedTable> claims;
  EXPECT_TRUE(eventually([&] {
    storage->transaction([&] {
      least = storage->least_loaded_instance(0);
      claims = storage->claimed_tables("a");
      return true;
    });
    return least && least->name == "b" && claims.empty();
  }));
}

}  // namespace
