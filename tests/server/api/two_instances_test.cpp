// Two servers, `a` and `b`, running over one PostgreSQL database as they would behind a proxy:
// a player matched on `b` is sent to `a`'s open table, plays a round there over the WebSocket,
// and sees its settlement through `b`; a server that stops cleanly leaves no registry row.

#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <memory>
#include <optional>
#include <string>

#include "server/db/open_storage.hpp"
#include "tests/server/support/server_fixture.hpp"
#include "tests/server/support/test_postgres.hpp"

namespace json = boost::json;
using namespace drovik::server;
using namespace drovik::server::testing;
using namespace std::chrono_literals;

namespace {

ServerConfig instance_config(const std::string& db, const std::string& name) {
  ServerConfig config = fast_config();
  config.db = db;
  config.instance = name;
  config.heartbeat_ms = 50;
  config.instance_timeout_ms = 60000;  // no instance may count as dead while the test runs
  return config;
}

json::object hello_for(const std::string& who) {
  return {{"t", "hello"},
          {"id", who.substr(0, who.find(':'))},
          {"token", who.substr(who.find(':') + 1)}};
}

bool has_event(const json::object& m, const char* e) {
  if (!m.contains("t") || m.at("t") != "update") return false;
  for (const auto& ev : m.at("ev").as_array()) {
    if (ev.as_object().at("e") == e) return true;
  }
  return false;
}

std::string match(const RunningServer& on, const std::string& who) {
  auto r = on.call("POST", "/api/match", json::serialize(json::object{{"room", "dv-rookie"}}), who);
  EXPECT_EQ(r.status, 200) << r.text;
  return r.status == 200 ? std::string(r.json["table"].as_string()) : "";
}

TEST(TwoLiveInstances, APlayerMatchedOnBPlaysAtAsTableAndACleanStopLeavesNoRow) {
  TestDatabase db;
  ASSERT_FALSE(db.uri().empty()) << db.error();
  auto a = std::make_unique<RunningServer>(instance_config(db.uri(), "a"));
  RunningServer b(instance_config(db.uri(), "b"));
  const std::string ari = a->new_player("Ari"), bo = b.new_player("Bo");
  ASSERT_FALSE(ari.empty());
  ASSERT_FALSE(bo.empty());

  // a's tables stand still until both players sit, so that no countdown ends before Bo comes.
  a->table_clock().hold();
  const std::string table = match(*a, ari);
  ASSERT_EQ(table, "a.dv-rookie-1");
  EXPECT_EQ(match(b, bo), table);
  WsClient ari_ws, bo_ws;
  // The proxy sends the connection to the server the id names.
  ASSERT_TRUE(ari_ws.connect(a->port(), "/api/table/" + table));
  ASSERT_TRUE(bo_ws.connect(a->port(), "/api/table/" + table));
  ari_ws.send(hello_for(ari));
  bo_ws.send(hello_for(bo));
  auto ari_first = ari_ws.next(5s), bo_first = bo_ws.next(5s);
  a->table_clock().release();
  ASSERT_TRUE(ari_first);
  ASSERT_TRUE(bo_first);
  ASSERT_EQ(bo_first->at("t"), "update") << json::serialize(*bo_first);
  ari_ws.send({{"t", "auto"}, {"on", true}});

  // Bo plays the first legal move whenever it is his turn, until the result.
  auto result = bo_ws.wait_for(
      [&](const json::object& m) {
        if (has_event(m, "result")) return true;
        if (m.at("t") == "update") {
          const auto& legal = m.at("st").at("legal").as_array();
          if (!legal.empty()) bo_ws.send({{"t", "act"}, {"a", legal[0]}});
        }
        return false;
      },
      30s);
  ASSERT_TRUE(result);
  EXPECT_TRUE(ari_ws.wait_for([](const json::object& m) { return has_event(m, "result"); }, 10s));
  // Settled by a, read through b.
  auto me = b.call("GET", "/api/me", "", bo);
  ASSERT_EQ(me.status, 200);
  EXPECT_EQ(me.json["profile"].as_object()["rounds"].to_number<int64_t>(), 1);

  a.reset();
  std::string error;
  auto storage = open_storage(db.uri(), error);
  ASSERT_TRUE(storage) << error;
  std::optional<InstanceLoad> least;
  std::vector<ClaimedTable> claims;
  storage->transaction([&] {
    least = storage->least_loaded_instance(0);
    claims = storage->claimed_tables("a");
    return true;
  });
  ASSERT_TRUE(least);
  EXPECT_EQ(least->name, "b");
  EXPECT_TRUE(claims.empty());
  // With a gone, b opens the room's next table itself.
  EXPECT_EQ(match(b, b.new_player("Cy")), "b.dv-rookie-1");
}

}  // namespace
