// A server that waits for its players (--wait-for-players), as scripted runs and tests use it: no
// clock moves the round on for a human, however far their client lags behind.

#include <gtest/gtest.h>

#include <boost/json.hpp>

#include "tests/server/support/server_fixture.hpp"

namespace json = boost::json;
using namespace drovik::server;
using namespace drovik::server::testing;
using namespace std::chrono_literals;

namespace {

int64_t num(const json::value& v) {
  return v.to_number<int64_t>();
}

// Uses find, so a message without "t" is simply not an update and does not throw.
bool is_update(const json::object& m) {
  auto it = m.find("t");
  return it != m.end() && it->value() == "update";
}

bool has_event(const json::object& m, const char* e) {
  if (!is_update(m)) return false;
  for (const auto& ev : m.at("ev").as_array()) {
    if (ev.as_object().at("e") == e) return true;
  }
  return false;
}

const json::object& st(const json::object& m) {
  return m.at("st").as_object();
}

// Takes no hold on the tables' time, because in this mode no countdown can leave a slow player
// out.
std::string match(const RunningServer& s, const std::string& who, const std::string& room) {
  auto r = s.call("POST", "/api/match", json::serialize(json::object{{"room", room}}), who);
  EXPECT_EQ(r.status, 200) << r.text;
  return r.status == 200 ? std::string(r.json["table"].as_string()) : "";
}

// True means only that the hello was sent. No reply is read here, so the first update is still
// waiting for the test's own wait_for.
bool sit(WsClient& ws, const RunningServer& s, const std::string& table, const std::string& who) {
  if (!ws.connect(s.port(), "/api/table/" + table)) return false;
  // The player is written "id:token" and is split at the first colon.
  const auto colon = who.find(':');
  ws.send({{"t", "hello"}, {"id", who.substr(0, colon)}, {"token", who.substr(colon + 1)}});
  return true;
}

ServerConfig waiting_config() {
  ServerConfig config = fast_config();
  // Set on top of the fast timing, so bots still move quickly while humans are given all the time
  // they need.
  config.timing.wait_for_players = true;
  config.timing.wait_ms = 0;  // the countdown is over before anyone connects
  return config;
}

}  // namespace

TEST(WaitForPlayers, AMatchedPlayerWhoConnectsAfterTheCountdownIsStillDealtIn) {
  RunningServer s(waiting_config());
  std::string host = s.new_player("Host");
  std::string late = s.new_player("Late");
  std::string table = match(s, host, "mg-rookie");
  // Both seats are promised before either player connects, and with a countdown of 0 ms the time
  // to wait is already over at this point.
  ASSERT_EQ(match(s, late, "mg-rookie"), table);
  WsClient a, b;
  ASSERT_TRUE(sit(a, s, table, host));
  ASSERT_TRUE(sit(b, s, table, late));
  auto dealt = b.wait_for([](const json::object& m) { return has_event(m, "deal"); }, 10s);
  ASSERT_TRUE(dealt);
  // The late player must hold a seat; a watcher would see -1 here.
  EXPECT_GE(num(st(*dealt).at("you")), 0);
  for (const auto& seat : st(*dealt).at("seats").as_array()) {
    // Human seats carry no "bot" key at all, so its absence shows that neither player was
    // replaced.
    EXPECT_FALSE(seat.as_object().contains("bot")) << json::serialize(seat);
  }
}

TEST(WaitForPlayers, ATurnHasNoDeadlineAndAResultStaysUntilReady) {
  RunningServer s(waiting_config());
  std::string who = s.new_player();
  WsClient ws;
  ASSERT_TRUE(sit(ws, s, match(s, who, "practice"), who));
  auto my_turn = ws.wait_for(
      [](const json::object& m) { return is_update(m) && !st(m).at("legal").as_array().empty(); },
      10s);
  ASSERT_TRUE(my_turn);
  // A deadline of 0 means that the turn has none.
  EXPECT_EQ(num(st(*my_turn).at("deadline")), 0);
  // With no deadline nothing else would play this seat, so the client asks for auto-play to reach
  // the result.
  ws.send({{"t", "auto"}, {"on", true}});
  auto result = ws.wait_for([](const json::object& m) { return has_event(m, "result"); }, 20s);
  ASSERT_TRUE(result);
  EXPECT_EQ(st(*result).at("phase"), "result");
  // A countdown of 0 here means that none is running, not that the next deal is due. The round
  // stays at its result until the "ready" below.
  EXPECT_EQ(num(st(*result).at("countdown")), 0);
  ws.send({{"t", "ready"}});
  auto next = ws.wait_for([](const json::object& m) { return has_event(m, "deal"); }, 10s);
  ASSERT_TRUE(next);
  // The round number shows that this is the next round's deal and not the first one seen again.
  EXPECT_EQ(num(st(*next).at("round")), 2);
}
