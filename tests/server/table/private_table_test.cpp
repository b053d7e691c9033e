// Private tables played by real WebSocket clients against the running server: the wait for the
// host, the start that seats bots, the host's hand-over, rounds for no coins at practice, a friend
// who leaves and comes back with the code, and codes that die with the table or after a wait of
// fifteen minutes on the tables' clock.

#include <gtest/gtest.h>

#include <boost/json.hpp>

#include "tests/server/support/server_fixture.hpp"

namespace json = boost::json;
using namespace drovik::server;
using namespace drovik::server::testing;
using namespace std::chrono_literals;

namespace {

// Compared word for word with the "error" field of the 404 that a join by a dead code gets, so a
// change to the server's wording has to be made here too.
constexpr const char* WRONG_CODE =
    "No table is open with that code. Check it with your friend: a code stops working when its "
    "table closes.";

// Takes a JSON number of whichever kind the parser chose, as long as it fits int64_t exactly.
// Anything else throws, so a field of the wrong type fails the test instead of comparing as some
// default.
int64_t num(const json::value& v) {
  return v.to_number<int64_t>();
}

// A message without "t" simply doesn't match; at() would throw here instead.
bool is(const json::object& m, const char* t) {
  auto it = m.find("t");
  return it != m.end() && it->value() == t;
}

// The result refers into `m`, so the message must outlive it. It throws when there is no "st",
// which is why the waiting helpers check for an update first.
const json::object& st(const json::object& m) {
  return m.at("st").as_object();
}

// The type is checked before "ev" is read, because at() throws on a message that carries no
// events.
bool has_event(const json::object& m, const char* e) {
  if (!is(m, "update")) return false;
  for (const auto& ev : m.at("ev").as_array()) {
    if (ev.as_object().at("e") == e) return true;
  }
  return false;
}

// No clock moves a round on for a human, so the test's own pace decides nothing.
ServerConfig patient_config() {
  ServerConfig config = fast_config();
  config.timing.wait_for_players = true;
  return config;
}

struct Opened {
  std::string table, code;
};

Opened open_private(const RunningServer& s, const std::string& host, const std::string& room) {
  auto r = s.call("POST", "/api/match",
                  json::serialize(json::object{{"room", room}, {"private", true}}), host);
  // EXPECT and an early return, since gtest's ASSERT macros can't be used in a function that
  // returns a value. The empty Opened keeps the code from reading "table" and "code" out of an
  // error reply.
  EXPECT_EQ(r.status, 200) << r.text;
  if (r.status != 200) return {};
  return {std::string(r.json["table"].as_string()), std::string(r.json["code"].as_string())};
}

// The whole reply is returned unchecked, because some callers expect 200 and others the 404 with
// its text.
HttpResult join(const RunningServer& s, const std::string& who, const std::string& code) {
  return s.call("POST", "/api/match", json::serialize(json::object{{"code", code}}), who);
}

// `who` is the player's id and token joined by a colon and is split at the first one: "12:abc"
// gives id "12" and token "abc". True means only that the hello was sent, not that the server has
// seated the player, so callers wait for an update before they rely on the seat.
bool sit(WsClient& ws, const RunningServer& s, const std::string& table, const std::string& who) {
  if (!ws.connect(s.port(), "/api/table/" + table)) return false;
  const auto colon = who.find(':');
  ws.send({{"t", "hello"}, {"id", who.substr(0, colon)}, {"token", who.substr(colon + 1)}});
  return true;
}

// The next update whose seats satisfy `check`.
std::optional<json::object> update_where(WsClient& ws,
                                         const std::function<bool(const json::object&)>& check) {
  // The order of the two conditions matters: st() would throw on an error message, so `check` runs
  // on updates alone. Callers must test the optional, which is empty if no such update comes in
  // time.
  return ws.wait_for([&](const json::object& m) { return is(m, "update") && check(st(m)); }, 10s);
}

std::optional<json::object> error_message(WsClient& ws) {
  return ws.wait_for([](const json::object& m) { return is(m, "error"); }, 10s);
}

// Plays the round from inside the predicate: an update with a non-empty "legal" list is answered
// with the first action in it, and returning false keeps the wait going. With an empty list
// nothing is sent. The result is looked for first, so the update that ends the round is returned
// and not answered with another move.
std::optional<json::object> play_to_result(WsClient& ws) {
  return ws.wait_for(
      [&](const json::object& m) {
        if (has_event(m, "result")) return true;
        if (is(m, "update")) {
          const auto& legal = st(m).at("legal").as_array();
          if (!legal.empty()) ws.send({{"t", "act"}, {"a", legal[0]}});
        }
        return false;
      },
      30s);
}

int64_t coins_of(const RunningServer& s, const std::string& who) {
  return num(s.call("GET", "/api/me", "", who).json["profile"].as_object()["coins"]);
}

}  // namespace

TEST(PrivateTable, WaitsForTheHostWhoseStartSeatsBotsInTheEmptySeats) {
  RunningServer s(patient_config());
  const std::string host = s.new_player("Host"), pal = s.new_player("Pal");
  const Opened opened = open_private(s, host, "dv-rookie");
  WsClient host_ws, pal_ws;
  ASSERT_TRUE(sit(host_ws, s, opened.table, host));
  // Any update will do: the friend has not joined yet, so this one shows the host alone. `invite`
  // below refers into it.
  auto alone = update_where(host_ws, [](const json::object&) { return true; });
  ASSERT_TRUE(alone);
  const json::object& invite = st(*alone).at("invite").as_object();
  EXPECT_EQ(invite.at("code").as_string(), opened.code);
  EXPECT_EQ(num(invite.at("host")), 0);
  EXPECT_EQ(invite.at("started"), false);
  EXPECT_EQ(st(*alone).at("phase"), "waiting");
  EXPECT_EQ(num(st(*alone).at("countdown")), 0);  // no clock runs before the start

  auto joined = join(s, pal, opened.code);
  ASSERT_EQ(joined.status, 200) << joined.text;
  EXPECT_EQ(joined.json["table"].as_string(), opened.table);
  ASSERT_TRUE(sit(pal_ws, s, opened.table, pal));
  // The host sees the friend arrive; the third seat stays empty and nothing is dealt.
  auto both = update_where(host_ws, [](const json::object& state) {
    const auto& seats = state.at("seats").as_array();
    // An empty seat is null, so is_object() has to come before the fields are read. Asking for
    // "online" waits for the friend's connection and not just for the seat taken by the code.
    return seats[1].is_object() && seats[1].as_object().at("online") == true;
  });
  ASSERT_TRUE(both);
  EXPECT_EQ(st(*both).at("seats").as_array()[1].as_object().at("name"), "Pal");
  EXPECT_TRUE(st(*both).at("seats").as_array()[2].is_null());
  EXPECT_EQ(st(*both).at("phase"), "waiting");

  // Sent while the table still waits, so that the refusal is about who asks and not about a table
  // that has already started.
  pal_ws.send({{"t", "start"}});
  auto refused = error_message(pal_ws);
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->at("msg"), "Only the host can start the table.");
  EXPECT_EQ(refused->at("fatal"), false);

  host_ws.send({{"t", "start"}});
  auto dealt = update_where(
      host_ws, [](const json::object& state) { return state.at("phase") != "waiting"; });
  ASSERT_TRUE(dealt);
  const auto& seats = st(*dealt).at("seats").as_array();
  EXPECT_EQ(seats[0].as_object().at("name"), "Host");
  EXPECT_EQ(seats[1].as_object().at("name"), "Pal");
  EXPECT_EQ(seats[2].as_object().at("bot"), true);
  EXPECT_EQ(st(*dealt).at("invite").as_object().at("started"), true);

  // The host asks this time, so the answer can only be about the table having started.
  host_ws.send({{"t", "start"}});
  auto again = error_message(host_ws);
  ASSERT_TRUE(again);
  EXPECT_EQ(again->at("msg"), "This table has already started.");
}

TEST(PrivateTable, FriendsAtPracticePlayWholeRoundsForNoCoins) {
  RunningServer s(patient_config());
  const std::string host = s.new_player("Host"), pal = s.new_player("Pal");
  const Opened opened = open_private(s, host, "practice");
  ASSERT_EQ(join(s, pal, opened.code).status, 200);
  WsClient host_ws, pal_ws;
  ASSERT_TRUE(sit(host_ws, s, opened.table, host));
  ASSERT_TRUE(sit(pal_ws, s, opened.table, pal));
  ASSERT_TRUE(update_where(host_ws, [](const json::object& state) {
    const auto& seats = state.at("seats").as_array();
    return seats[1].is_object() && seats[1].as_object().at("online") == true;
  }));
  host_ws.send({{"t", "start"}});
  // Both humans play their own turns to the end of the round.
  std::optional<json::object> host_result, pal_result;
  // Each call blocks and plays only its own socket's turns, and no clock moves for a human here.
  // Run one after the other, the first would wait for a move that the second had not begun to
  // make.
  std::thread pal_thread([&] { pal_result = play_to_result(pal_ws); });
  host_result = play_to_result(host_ws);
  // Joined before the asserts: a failing ASSERT returns from the test, and destroying a thread
  // that is still joinable would terminate the whole program. It also makes pal_result ready to
  // read.
  pal_thread.join();
  ASSERT_TRUE(host_result);
  ASSERT_TRUE(pal_result);
  for (const std::string& who : {host, pal}) {
    EXPECT_EQ(coins_of(s, who), STARTING_COINS);
    // The round is in both players' history, with both of them in it.
    auto rounds = s.call("GET", "/api/rounds", "", who);
    ASSERT_EQ(rounds.json["rounds"].as_array().size(), 1u) << rounds.text;
    const auto& names = rounds.json["rounds"].as_array()[0].as_object().at("seats").as_array();
    EXPECT_EQ(names[0], "Host");
    EXPECT_EQ(names[1], "Pal");
  }
}

TEST(PrivateTable, ACodeStopsWorkingWhenItsTableCloses) {
  RunningServer s(patient_config());
  const std::string host = s.new_player("Host"), pal = s.new_player("Pal");
  const Opened opened = open_private(s, host, "dv-rookie");
  WsClient host_ws;
  ASSERT_TRUE(sit(host_ws, s, opened.table, host));
  ASSERT_TRUE(update_where(host_ws, [](const json::object&) { return true; }));
  host_ws.send({{"t", "leave"}});
  // The predicate never matches, so this only gives the server time to hang up. The wait comes
  // back empty either way; closed() below is what proves that the connection ended.
  ASSERT_TRUE(host_ws.wait_for([](const json::object&) { return false; }, 5s) == std::nullopt);
  EXPECT_TRUE(host_ws.closed());
  auto late = join(s, pal, opened.code);
  EXPECT_EQ(late.status, 404);
  EXPECT_EQ(late.json["error"], WRONG_CODE);
}

TEST(PrivateTable, NobodyStartingItForFifteenMinutesClosesTheTableAndItsCode) {
  RunningServer s(patient_config());
  const std::string host = s.new_player("Host"), pal = s.new_player("Pal");
  const std::string late = s.new_player("Late");
  const Opened opened = open_private(s, host, "dv-rookie");
  WsClient host_ws;
  ASSERT_TRUE(sit(host_ws, s, opened.table, host));
  ASSERT_TRUE(update_where(host_ws, [](const json::object&) { return true; }));

  s.table_clock().advance(14 * 60 * 1000);
  ASSERT_EQ(s.call("GET", "/api/health").status, 200);  // the server looks at its timers
  // This join also shows that a friend's arrival doesn't restart the wait, since the table still
  // closes one minute later.
  ASSERT_EQ(join(s, pal, opened.code).status, 200);     // a minute left: still open

  // 840,000 ms and 60,000 ms make 900,000 ms, the full fifteen minutes.
  s.table_clock().advance(60 * 1000);
  ASSERT_EQ(s.call("GET", "/api/health").status, 200);
  auto closed = error_message(host_ws);
  ASSERT_TRUE(closed);
  EXPECT_EQ(closed->at("msg"), "Nobody started this table within 15 minutes, so it has closed.");
  EXPECT_EQ(closed->at("fatal"), true);
  // Late never had a seat here, unlike Pal, so the answer depends on the code alone.
  auto refused = join(s, late, opened.code);
  EXPECT_EQ(refused.status, 404);
  EXPECT_EQ(refused.json["error"], WRONG_CODE);
}

TEST(PrivateTable, AHostWhoLeavesBeforeTheStartHandsItToTheFriend) {
  RunningServer s(patient_config());
  const std::string host = s.new_player("Host"), pal = s.new_player("Pal");
  const Opened opened = open_private(s, host, "dv-rookie");
  ASSERT_EQ(join(s, pal, opened.code).status, 200);
  WsClient host_ws, pal_ws;
  ASSERT_TRUE(sit(host_ws, s, opened.table, host));
  ASSERT_TRUE(sit(pal_ws, s, opened.table, pal));
  // Pal's hello must have been handled before the host leaves, or the hand-over could happen with
  // nobody connected to see it.
  ASSERT_TRUE(
      update_where(pal_ws, [](const json::object& state) { return num(state.at("you")) == 1; }));
  host_ws.send({{"t", "leave"}});
  // The host's role moves from seat 0 to seat 1; Pal keeps the seat and the old one becomes null.
  auto handed = update_where(pal_ws, [](const json::object& state) {
    return num(state.at("invite").as_object().at("host")) == 1;
  });
  ASSERT_TRUE(handed);
  EXPECT_TRUE(st(*handed).at("seats").as_array()[0].is_null());
  // The same message is refused when a guest sends it, so a deal here shows that the right to
  // start has really moved.
  pal_ws.send({{"t", "start"}});
  EXPECT_TRUE(update_where(
      pal_ws, [](const json::object& state) { return state.at("phase") != "waiting"; }));
}

TEST(PrivateTable, AFriendWhoLeftComesBackByTheCodeIntoABotsSeatAtTheNextRound) {
  RunningServer s(patient_config());
  const std::string host = s.new_player("Host"), pal = s.new_player("Pal");
  const Opened opened = open_private(s, host, "mg-rookie");  // two seats: the host and the pal
  ASSERT_EQ(join(s, pal, opened.code).status, 200);
  WsClient host_ws;
  ASSERT_TRUE(sit(host_ws, s, opened.table, host));
  {
    // The inner scope destroys this connection, so the return further down goes through a new one.
    WsClient pal_ws;
    ASSERT_TRUE(sit(pal_ws, s, opened.table, pal));
    ASSERT_TRUE(update_where(host_ws, [](const json::object& state) {
      const auto& seats = state.at("seats").as_array();
      return seats[1].is_object() && seats[1].as_object().at("online") == true;
    }));
    host_ws.send({{"t", "start"}});
    // The leave has to fall within a round: only then does a bot take over the seat, where before
    // the start it would just become empty.
    ASSERT_TRUE(update_where(
        pal_ws, [](const json::object& state) { return state.at("phase") == "playing"; }));
    pal_ws.send({{"t", "leave"}});  // a bot plays the rest of the round for the pal's seat
  }
  ASSERT_TRUE(play_to_result(host_ws));
  // With wait_for_players set no clock starts the next round, so the host has to say so after each
  // result.
  host_ws.send({{"t", "ready"}});
  auto second = update_where(host_ws, [](const json::object& state) {
    return state.at("phase") == "playing" && num(state.at("round")) == 2;
  });
  ASSERT_TRUE(second);
  EXPECT_EQ(st(*second).at("seats").as_array()[1].as_object().at("bot"), true);

  // Back with the code during the second round: watching, then seated in the bot's place.
  auto back = join(s, pal, opened.code);
  ASSERT_EQ(back.status, 200) << back.text;
  EXPECT_EQ(back.json["table"].as_string(), opened.table);
  WsClient pal_again;
  ASSERT_TRUE(sit(pal_again, s, opened.table, pal));
  auto watching = update_where(pal_again, [](const json::object&) { return true; });
  ASSERT_TRUE(watching);
  EXPECT_EQ(st(*watching).at("queued"), true);
  // The queued friend gets the seat only between rounds, so round 2 must be played out and round 3
  // begun.
  ASSERT_TRUE(play_to_result(host_ws));
  host_ws.send({{"t", "ready"}});
  auto seated = update_where(pal_again, [](const json::object& state) {
    return state.at("queued") == false && num(state.at("round")) == 3;
  });
  ASSERT_TRUE(seated);
  EXPECT_EQ(num(st(*seated).at("you")), 1);
  const auto& seats = st(*seated).at("seats").as_array();
  EXPECT_EQ(seats[1].as_object().at("name"), "Pal");
  // A person's seat has no "bot" key at all, so its absence is tested and not a false value.
  EXPECT_FALSE(seats[1].as_object().contains("bot"));
}
