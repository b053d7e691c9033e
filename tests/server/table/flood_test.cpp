// What one table connection can cost the server: a client that stops reading is dropped once its
// queued output passes the cap, and its seat plays on by the bot; "auto" toggles and every other
// message are paced, so a flood from one player reaches the others as a trickle.

#include <gtest/gtest.h>

#include <boost/json.hpp>

#include "tests/server/support/server_fixture.hpp"

namespace json = boost::json;
using namespace drovik::server;
using namespace drovik::server::testing;
using namespace std::chrono_literals;

namespace {

std::string id_of(const std::string& who) {
  return who.substr(0, who.find(':'));
}

json::object hello_for(const std::string& who) {
  return {{"t", "hello"}, {"id", id_of(who)}, {"token", who.substr(who.find(':') + 1)}};
}

std::string match(const RunningServer& s, const std::string& who, const std::string& room) {
  auto r = s.call("POST", "/api/match", json::serialize(json::object{{"room", room}}), who);
  EXPECT_EQ(r.status, 200) << r.text;
  return r.status == 200 ? std::string(r.json["table"].as_string()) : "";
}

bool is(const json::object& m, const char* t) {
  auto it = m.find("t");
  return it != m.end() && it->value() == t;
}

// The seat of the named player in an update, or null.
const json::object* seat_named(const json::object& m, const char* name) {
  if (!is(m, "update")) return nullptr;
  for (const auto& seat : m.at("st").as_object().at("seats").as_array()) {
    if (seat.is_object() && seat.as_object().at("name") == name) return &seat.as_object();
  }
  return nullptr;
}

bool shows_offline(const json::object& m, const char* name) {
  const json::object* seat = seat_named(m, name);
  return seat && seat->at("online") == false;
}

bool shows_online(const json::object& m, const char* name) {
  const json::object* seat = seat_named(m, name);
  return seat && seat->at("online") == true;
}

TEST(TableFlood, AClientThatNeverReadsIsDroppedAndItsSeatPlaysOn) {
  ServerConfig config = fast_config();
  config.connections.output_bytes = 64 * 1024;
  RunningServer s(config);
  std::string slow = s.new_player("Slow");
  std::string watcher = s.new_player("Watcher");
  // The tables' time stands still until both are seated: a countdown that ended while one of
  // them was still connecting would give their seat away.
  s.table_clock().hold();
  std::string table = match(s, slow, "dv-rookie");
  ASSERT_EQ(match(s, watcher, "dv-rookie"), table);

  WsClient never_reads;
  ASSERT_TRUE(never_reads.connect(s.port(), "/api/table/" + table, {}, 4096));
  never_reads.send(hello_for(slow));
  never_reads.send({{"t", "auto"}, {"on", true}});
  WsClient ws;
  ASSERT_TRUE(ws.connect(s.port(), "/api/table/" + table));
  ws.send(hello_for(watcher));
  ws.send({{"t", "auto"}, {"on", true}});
  ASSERT_TRUE(ws.wait_for([](const json::object& m) { return shows_online(m, "Slow"); }, 10s));
  s.table_clock().release();

  // Rounds go on among bots and auto-play until the silent client is dropped.
  auto dropped = ws.wait_for([](const json::object& m) { return shows_offline(m, "Slow"); }, 60s);
  ASSERT_TRUE(dropped) << "the client that never reads is still seated";
  // Its seat still plays: a move or a result follows.
  EXPECT_TRUE(ws.wait_for(
      [](const json::object& m) { return is(m, "update") && !m.at("ev").as_array().empty(); },
      10s));
  // What it finally reads is bounded, and then the socket is closed.
  size_t messages = 0;
  while (never_reads.next(10s)) ++messages;
  EXPECT_TRUE(never_reads.closed());
  EXPECT_LT(messages, 2000u);
}

// Counts the updates the other player gets from a burst of "auto" toggles, up to an emote sent
// right after them.
TEST(TableFlood, AutoTogglesReachOtherPlayersPaced) {
  ServerConfig config = fast_config();
  config.timing.wait_ms = 600000;  // the table waits, so only the toggles cause updates
  RunningServer s(config);
  std::string flooder = s.new_player("Flooder");
  std::string other = s.new_player("Other");
  std::string table = match(s, flooder, "dv-rookie");
  ASSERT_EQ(match(s, other, "dv-rookie"), table);
  WsClient ws;
  ASSERT_TRUE(ws.connect(s.port(), "/api/table/" + table));
  ws.send(hello_for(other));
  WsClient flood;
  ASSERT_TRUE(flood.connect(s.port(), "/api/table/" + table));
  flood.send(hello_for(flooder));
  ASSERT_TRUE(ws.wait_for([](const json::object& m) { return seat_named(m, "Flooder"); }, 5s));
  // Fewer than the burst every socket may send: the toggles themselves all count.
  constexpr int TOGGLES = 24;
  for (int i = 0; i < TOGGLES; ++i) flood.send({{"t", "auto"}, {"on", i % 2 == 0}});
  flood.send({{"t", "auto"}, {"on", true}});
  flood.send({{"t", "emote"}, {"id", 1}});
  int updates = 0;
  bool last_seen_on = false;
  auto track = [&](const json::object& m) {
    if (const json::object* seat = seat_named(m, "Flooder")) {
      ++updates;
      last_seen_on = seat->at("auto") == true;
    }
  };
  ASSERT_TRUE(ws.wait_for(
      [&](const json::object& m) {
        track(m);
        return is(m, "emote");
      },
      10s));
  EXPECT_LE(updates, 6) << "of " << TOGGLES + 1 << " toggles";
  // Pacing loses nothing: the last toggle reaches the others, at the latest after the gap.
  if (!last_seen_on) {
    EXPECT_TRUE(ws.wait_for(
        [&](const json::object& m) {
          track(m);
          return last_seen_on;
        },
        5s));
  }
}

// Every message kind is paced: a flood of unknown messages gets a few answers, then one
// "Slow down" and silence while the flood goes on.
TEST(TableFlood, AFloodOfAnyMessageIsCutShort) {
  ServerConfig config = fast_config();
  config.timing.wait_ms = 600000;
  RunningServer s(config);
  std::string player = s.new_player("Chatty");
  std::string table = match(s, player, "dv-rookie");
  WsClient ws;
  ASSERT_TRUE(ws.connect(s.port(), "/api/table/" + table));
  ws.send(hello_for(player));
  ASSERT_TRUE(ws.next(5s));
  for (int i = 0; i < 500; ++i) ws.send({{"t", "junk"}});
  int answers = 0;
  auto slow_down = ws.wait_for(
      [&](const json::object& m) {
        if (!is(m, "error")) return false;
        if (m.at("msg") == "Too many messages. Please slow down.") return true;
        ++answers;
        return false;
      },
      10s);
  ASSERT_TRUE(slow_down);
  EXPECT_LT(answers, 100);
  EXPECT_EQ(slow_down->at("fatal"), false);
}

}  // namespace
