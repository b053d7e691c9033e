// Tables driven by real WebSocket clients against the running server: the hello check, whole
// rounds with bots, errors, emotes, auto-play, ready, leaving, reconnecting, watchers and kicks.

#include <gtest/gtest.h>

#include <boost/json.hpp>

#include "tests/server/support/server_fixture.hpp"

namespace json = boost::json;
using namespace drovik::server;
using namespace drovik::server::testing;
using namespace std::chrono_literals;

namespace {

// to_number converts between the signed, unsigned and floating kinds of JSON number and throws if
// the value does not fit exactly, so callers need not know which kind the parser chose.
int64_t num(const json::value& v) {
  return v.to_number<int64_t>();
}

// A player is passed around as "id:token". The split is at the first colon, so a token may itself
// contain colons.
std::string id_of(const std::string& who) {
  return who.substr(0, who.find(':'));
}
std::string token_of(const std::string& who) {
  return who.substr(who.find(':') + 1);
}

json::object hello_for(const std::string& who) {
  return {{"t", "hello"}, {"id", id_of(who)}, {"token", token_of(who)}};
}

// A seat for `who`. The tables' time stands still from here until `sit` has seated them (or the
// test lets go of the hold), so no countdown ends while a slow machine is still connecting them.
std::string match(const RunningServer& s, const std::string& who, const std::string& room) {
  auto r = s.call("POST", "/api/match", json::serialize(json::object{{"room", room}}), who);
  EXPECT_EQ(r.status, 200) << r.text;
  // Returns before the hold is taken, so a failed match leaves nothing to release.
  if (r.status != 200) return "";
  // Each successful match adds one hold and needs one release. sit does that for a player who
  // connects; a test whose player stays away does it itself.
  s.table_clock().hold();
  return std::string(r.json["table"].as_string());
}

// Uses find because at() would throw on a message without "t".
bool is(const json::object& m, const char* t) {
  auto it = m.find("t");
  return it != m.end() && it->value() == t;
}

// The type is checked first because "ev" is read with at(), which throws on an error, emote or
// kicked message that has no such key.
bool has_event(const json::object& m, const char* e) {
  if (!is(m, "update")) return false;
  for (const auto& ev : m.at("ev").as_array()) {
    if (ev.as_object().at("e") == e) return true;
  }
  return false;
}

// Returns a reference into the message, so the message has to outlive it. Tests therefore keep the
// received message in a variable of its own.
const json::object& st(const json::object& m) {
  return m.at("st").as_object();
}

// Connects to the table and says hello; the first update comes back.
std::optional<json::object> sit(WsClient& ws, const RunningServer& s, const std::string& table,
                                const std::string& who) {
  if (!ws.connect(s.port(), "/api/table/" + table)) return std::nullopt;
  ws.send(hello_for(who));
  // This is whatever the server says first, which may be a fatal error instead of an update, so
  // callers check its type.
  auto first = ws.next(5s);
  // Let go only after the answer is in, so a slow hello cannot use up the waiting countdown.
  s.table_clock().release();
  return first;
}

// Plays the first legal move whenever it is this client's turn, until a result arrives.
std::optional<json::object> play_to_result(WsClient& ws, std::chrono::milliseconds limit = 20s) {
  // The predicate does the playing: it looks at each message as it arrives, sends a move if there
  // is one to make, and returns false to go on waiting.
  return ws.wait_for(
      [&](const json::object& m) {
        // Checked before the moves, so nothing is sent in answer to the message that ends the
        // round.
        if (has_event(m, "result")) return true;
        if (is(m, "update")) {
          const auto& legal = st(m).at("legal").as_array();
          if (!legal.empty()) ws.send({{"t", "act"}, {"a", legal[0]}});
        }
        return false;
      },
      limit);
}

// Asks the lobby over HTTP, so the number is the one in the player's profile and not the table's
// own copy of it.
int64_t coins_of(const RunningServer& s, const std::string& who) {
  return num(s.call("GET", "/api/me", "", who).json["profile"].as_object()["coins"]);
}

int64_t rounds_of(const RunningServer& s, const std::string& who) {
  return num(s.call("GET", "/api/me", "", who).json["profile"].as_object()["rounds"]);
}

// Waits for a condition that the server reaches on its own.
bool eventually(const std::function<bool()>& check, std::chrono::milliseconds limit = 10s) {
  // The steady clock keeps the limit right even if the system time is changed during a test.
  auto end = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < end) {
    if (check()) return true;
    std::this_thread::sleep_for(20ms);
  }
  // One last look after the limit, so a condition that came true during the final sleep still
  // counts.
  return check();
}

}  // namespace

// The human gets seat 0 and bots fill seats 1 and 2. The first update describes the table as it
// stands, so its event list is empty, and the deal follows as an event in a later update.
TEST(Table, HelloGivesTheWholeStateWithoutEvents) {
  RunningServer s;
  std::string who = s.new_player("Solo");
  std::string table = match(s, who, "practice");
  WsClient ws;
  auto first = sit(ws, s, table, who);
  ASSERT_TRUE(first);
  ASSERT_TRUE(is(*first, "update"));
  EXPECT_TRUE(first->at("ev").as_array().empty());
  const auto& state = st(*first);
  EXPECT_EQ(num(state.at("you")), 0);
  EXPECT_EQ(state.at("room").as_object().at("id"), "practice");
  EXPECT_EQ(state.at("queued"), false);
  const auto& seats = state.at("seats").as_array();
  ASSERT_EQ(seats.size(), 3u);
  EXPECT_EQ(seats[0].as_object().at("name"), "Solo");
  EXPECT_EQ(seats[1].as_object().at("bot"), true);
  EXPECT_EQ(seats[2].as_object().at("bot"), true);
  // Practice deals at once.
  auto deal = ws.wait_for([](const json::object& m) { return has_event(m, "deal"); }, 5s);
  ASSERT_TRUE(deal);
  EXPECT_EQ(st(*deal).at("phase"), "playing");
  EXPECT_TRUE(st(*deal).at("view").is_object());
}

TEST(Table, HelloIsCheckedBeforeAnything) {
  RunningServer s;
  std::string who = s.new_player();
  std::string stranger = s.new_player();
  // Nobody sits down in this test, so the hold taken here stays in place and the waiting countdown
  // cannot change the table while the cases run.
  std::string table = match(s, who, "dv-rookie");
  struct Case {
    const char* what;
    std::string path;
    std::string first_message;
  };
  // The cases go from a proper hello with a wrong token, through messages that are no usable
  // hello, to proper hellos for a table or seat that does not exist. 1.5 and 1e300 are both valid
  // JSON numbers, but the first is not whole and the second is far beyond a 64-bit integer.
  const Case cases[] = {
      {"wrong token", "/api/table/" + table,
       json::serialize(json::object{{"t", "hello"}, {"id", id_of(who)}, {"token", "nope"}})},
      {"no hello first", "/api/table/" + table, R"({"t":"ready"})"},
      {"not json", "/api/table/" + table, "hello"},
      {"fractional id", "/api/table/" + table, R"({"t":"hello","id":1.5,"token":"x"})"},
      {"id out of range", "/api/table/" + table, R"({"t":"hello","id":1e300,"token":"x"})"},
      {"unknown table", "/api/table/no-such-table", json::serialize(hello_for(who))},
      {"no seat there", "/api/table/" + table, json::serialize(hello_for(stranger))},
  };
  // Each case needs a fresh connection, because a fatal error ends the one it was sent on.
  for (const Case& c : cases) {
    WsClient ws;
    ASSERT_TRUE(ws.connect(s.port(), c.path)) << c.what;
    ws.send_text(c.first_message);
    auto reply = ws.next(5s);
    ASSERT_TRUE(reply) << c.what;
    EXPECT_TRUE(is(*reply, "error")) << c.what;
    EXPECT_EQ(reply->at("fatal"), true) << c.what;
    EXPECT_FALSE(reply->at("msg").as_string().empty());
    // The error has to be the last message: nothing may follow it before the socket closes.
    EXPECT_FALSE(ws.next(5s)) << c.what << ": the socket should close";
  }
}

TEST(Table, ARoundWithBotsEndsInAResultAndSettlesCoins) {
  RunningServer s;
  std::string who = s.new_player();
  std::string table = match(s, who, "dv-rookie");
  WsClient ws;
  auto first = sit(ws, s, table, who);
  ASSERT_TRUE(first);
  EXPECT_EQ(st(*first).at("phase"), "waiting");
  EXPECT_GT(num(st(*first).at("countdown")), 0);
  auto result_msg = play_to_result(ws);
  ASSERT_TRUE(result_msg);
  const auto& state = st(*result_msg);
  EXPECT_EQ(state.at("phase"), "result");
  const auto& result = state.at("result").as_object();
  ASSERT_EQ(result.at("coins").as_array().size(), 3u);
  // The seat number is also the index into the result's coins and into the state's seats.
  int you = static_cast<int>(num(state.at("you")));
  int64_t delta = num(result.at("coins").as_array()[static_cast<size_t>(you)]);
  // A level-up pays coins on top of the round's own win or loss. "levelUps" may be absent, and its
  // keys are seat numbers written as text, so seat 0 is looked up as "0". Without an entry for
  // this seat the reward stays 0.
  int64_t reward = 0;
  if (auto it = result.find("levelUps"); it != result.end()) {
    auto& ups = it->value().as_object();
    if (ups.contains(std::to_string(you))) {
      reward = num(ups.at(std::to_string(you)).as_object().at("reward"));
    }
  }
  // If the round cost 200 coins and a level-up paid 500, the profile would have to show 300 more
  // than the starting coins.
  EXPECT_EQ(coins_of(s, who), STARTING_COINS + delta + reward);
  EXPECT_EQ(rounds_of(s, who), 1);
  EXPECT_GT(num(state.at("countdown")), 0);
  // The own seat's balance on the table follows the settlement.
  EXPECT_EQ(num(state.at("seats").as_array()[static_cast<size_t>(you)].as_object().at("coins")),
            coins_of(s, who));
}

TEST(Table, StrongBotsPlayAProRoomToItsResultThroughTheSearchPool) {
  RunningServer s;
  std::string who = s.new_player();
  WsClient ws;
  ASSERT_TRUE(sit(ws, s, match(s, who, "mg-pro"), who));
  // Auto-play gives the human's seat to a bot as well, so the round needs no move from this
  // client.
  ws.send({{"t", "auto"}, {"on", true}});
  // Every move of both seats is searched off the loop and played when it comes back.
  auto result = ws.wait_for([](const json::object& m) { return has_event(m, "result"); }, 30s);
  ASSERT_TRUE(result);
  const auto& coins = st(*result).at("result").as_object().at("coins").as_array();
  ASSERT_EQ(coins.size(), 2u);
  // What one seat loses the other wins, for example -300 and 300, so the two must cancel out.
  EXPECT_EQ(num(coins[0]) + num(coins[1]), 0);
  // The lobby is served meanwhile.
  EXPECT_EQ(s.call("GET", "/api/me", "", who).status, 200);
}

TEST(Table, PracticeMovesNoCoinsAndCountsNothing) {
  RunningServer s;
  std::string who = s.new_player();
  WsClient ws;
  ASSERT_TRUE(sit(ws, s, match(s, who, "practice"), who));
  // The round has to be finished first, since the unchanged balance and count say nothing before a
  // result.
  ASSERT_TRUE(play_to_result(ws));
  EXPECT_EQ(coins_of(s, who), STARTING_COINS);
  EXPECT_EQ(rounds_of(s, who), 0);
}

TEST(Table, BadActsGetANonFatalErrorAndThePlayerMayActAgain) {
  ServerConfig config = fast_config();
  config.timing.turn_ms = 1000000;  // the human's turn does not time out during the test
  RunningServer s(config);
  std::string who = s.new_player();
  WsClient ws;
  ASSERT_TRUE(sit(ws, s, match(s, who, "practice"), who));
  auto my_turn = ws.wait_for(
      [](const json::object& m) {
        return is(m, "update") && !st(m).at("legal").as_array().empty();
      },
      10s);
  ASSERT_TRUE(my_turn);
  // The cases are a card that is not among the legal moves, an unknown kind of move, a move that
  // is text and not an object, an act with no move at all, and a message that is an array.
  const std::string bad_acts[] = {
      R"({"t":"act","a":{"t":"play","card":999}})",
      R"({"t":"act","a":{"t":"dance"}})",
      R"({"t":"act","a":"play"})",
      R"({"t":"act"})",
      R"([1,2,3])",
  };
  for (const std::string& text : bad_acts) {
    ws.send_text(text);
    // The very next message has to be the error. That holds because the table is waiting for this
    // player, so no bot's move can put an update in between.
    auto reply = ws.next(5s);
    ASSERT_TRUE(reply) << text;
    EXPECT_TRUE(is(*reply, "error")) << text;
    EXPECT_EQ(reply->at("fatal"), false) << text;
  }
  // The legal moves come from the update received before the bad acts. They still apply only if
  // none of those acts changed the round, which this move shows by being accepted.
  ws.send({{"t", "act"}, {"a", st(*my_turn).at("legal").as_array()[0]}});
  auto after = ws.next(5s);
  ASSERT_TRUE(after);
  EXPECT_TRUE(is(*after, "update"));
  EXPECT_FALSE(after->at("ev").as_array().empty());
}

TEST(Table, EmotesAreEchoedAtMostOncePerSecond) {
  RunningServer s;
  std::string who = s.new_player();
  WsClient ws;
  ASSERT_TRUE(sit(ws, s, match(s, who, "practice"), who));
  // An id above the range is brought down to 5, and the -3 sent later is brought up to 0. The
  // second emote follows at once and must be dropped.
  ws.send({{"t", "emote"}, {"id", 9}});
  ws.send({{"t", "emote"}, {"id", 1}});
  auto echo = ws.wait_for([](const json::object& m) { return is(m, "emote"); }, 5s);
  ASSERT_TRUE(echo);
  EXPECT_EQ(num(echo->at("seat")), 0);
  EXPECT_EQ(num(echo->at("id")), 5);
  // Waiting here for 600 ms and then sleeping for 500 ms puts at least 1100 ms between the first
  // echo and the next emote, which is just past the one-second limit.
  EXPECT_FALSE(ws.wait_for([](const json::object& m) { return is(m, "emote"); }, 600ms));
  std::this_thread::sleep_for(500ms);
  ws.send({{"t", "emote"}, {"id", -3}});
  auto later = ws.wait_for([](const json::object& m) { return is(m, "emote"); }, 5s);
  ASSERT_TRUE(later);
  EXPECT_EQ(num(later->at("id")), 0);
}

TEST(Table, AutoPlaysTheSeatAndReadyDealsTheNextRoundAtOnce) {
  ServerConfig config = fast_config();
  config.timing.turn_ms = 1000000;
  // Scaled by the fast timing to 100 s: only "ready" brings the next deal within the test.
  config.timing.result_ms = 10000000;
  RunningServer s(config);
  std::string who = s.new_player();
  WsClient ws;
  ASSERT_TRUE(sit(ws, s, match(s, who, "practice"), who));
  ws.send({{"t", "auto"}, {"on", true}});
  // Waits until seat 0 is shown as automatic, so the request is known to have been taken in.
  auto marked = ws.wait_for(
      [](const json::object& m) {
        return is(m, "update") && st(m).at("seats").as_array()[0].as_object().at("auto") == true;
      },
      5s);
  ASSERT_TRUE(marked);
  // Nobody acts for the human, yet the round finishes.
  auto result = ws.wait_for([](const json::object& m) { return has_event(m, "result"); }, 20s);
  ASSERT_TRUE(result);
  // The countdown is in milliseconds, so more than a minute is left. A deal that arrives within
  // the next 5 s can only come from "ready".
  EXPECT_GT(num(st(*result).at("countdown")), 60000);
  ws.send({{"t", "ready"}});
  auto deal = ws.wait_for([](const json::object& m) { return has_event(m, "deal"); }, 5s);
  ASSERT_TRUE(deal);
  // The second deal counts as a new round, unlike a redeal, which keeps its number.
  EXPECT_EQ(num(st(*deal).at("round")), 2);
}

TEST(Table, ATurnThatRunsOutIsPlayedByTheBot) {
  RunningServer s;  // a human turn lasts 200 ms here
  std::string who = s.new_player();
  WsClient ws;
  ASSERT_TRUE(sit(ws, s, match(s, who, "practice"), who));
  auto my_turn = ws.wait_for(
      [](const json::object& m) {
        return is(m, "update") && !st(m).at("legal").as_array().empty();
      },
      10s);
  ASSERT_TRUE(my_turn);
  // A deadline above 0 shows that a clock is running for this turn.
  EXPECT_GT(num(st(*my_turn).at("deadline")), 0);
  auto moved = ws.wait_for(
      [](const json::object& m) {
        if (!is(m, "update")) return false;
        for (const auto& e : m.at("ev").as_array()) {
          const auto& o = e.as_object();
          // This client sends nothing after its hello, so an event for seat 0 must be a move made
          // on its behalf. Some events have no seat, hence the check before at().
          if (o.contains("seat") && num(o.at("seat")) == 0) return true;
        }
        return false;
      },
      5s);
  EXPECT_TRUE(moved);
}

TEST(Table, LeavingMidRoundLetsTheBotFinishAndCoinsStillSettle) {
  RunningServer s;
  std::string who = s.new_player();
  std::string table = match(s, who, "dv-rookie");
  {
    WsClient ws;
    ASSERT_TRUE(sit(ws, s, table, who));
    // Leaving has to happen after the deal; before it there would be no round for the bot to
    // finish.
    ASSERT_TRUE(ws.wait_for([](const json::object& m) { return has_event(m, "deal"); }, 10s));
    ws.send({{"t", "leave"}});
    // A predicate that is always false reads and drops messages until the socket closes or the
    // time is up. closed() then tells which of the two it was.
    EXPECT_FALSE(ws.wait_for([](const json::object&) { return false; }, 3s));
    EXPECT_TRUE(ws.closed());
  }
  // The socket is gone by now, so the end of the round can be seen only in the profile.
  EXPECT_TRUE(eventually([&] { return rounds_of(s, who) == 1; }));
  EXPECT_NE(coins_of(s, who), 0);
  // The table is gone once its last human has left and the round is over.
  EXPECT_TRUE(eventually([&] {
    return num(s.call("GET", "/api/rooms").json["rooms"].as_array()[0].as_object()["online"]) == 0;
  }));
}

TEST(Table, AMatchedPlayerWhoNeverConnectsIsNotDealtIn) {
  RunningServer s;
  std::string host = s.new_player("Host");
  std::string ghost = s.new_player("Ghost");
  std::string table = match(s, host, "mg-rookie");
  // Both matches must lead to the same table, so two holds are in place: sit releases the host's,
  // and the line after it releases the ghost's.
  EXPECT_EQ(match(s, ghost, "mg-rookie"), table);
  WsClient ws;
  ASSERT_TRUE(sit(ws, s, table, host));
  s.table_clock().release();  // the ghost's hold: they never come
  ws.send({{"t", "auto"}, {"on", true}});
  auto deal = ws.wait_for([](const json::object& m) { return has_event(m, "deal"); }, 10s);
  ASSERT_TRUE(deal);
  int you = static_cast<int>(num(st(*deal).at("you")));
  // The table has two seats, so 1 - you is the other one: 1 for seat 0 and 0 for seat 1.
  const auto& other = st(*deal).at("seats").as_array()[static_cast<size_t>(1 - you)].as_object();
  // A seat taken by a human may have no "bot" key, and at() would throw on it, so contains comes
  // first.
  EXPECT_TRUE(other.contains("bot") && other.at("bot") == true) << json::serialize(other);
  ASSERT_TRUE(ws.wait_for([](const json::object& m) { return has_event(m, "result"); }, 20s));
  EXPECT_EQ(rounds_of(s, ghost), 0);
  EXPECT_EQ(coins_of(s, ghost), STARTING_COINS);
  WsClient late;
  // The ghost's seat went to a bot at the deal, so even the right id and token are refused with a
  // fatal error.
  auto refused = sit(late, s, table, ghost);
  ASSERT_TRUE(refused);
  EXPECT_TRUE(is(*refused, "error"));
  EXPECT_EQ(refused->at("fatal"), true);
}

// An unknown room gives -1, which cannot be mistaken for a room with nobody in it.
int online_in(const RunningServer& s, const std::string& room) {
  auto rooms = s.call("GET", "/api/rooms");
  for (const auto& r : rooms.json["rooms"].as_array()) {
    if (r.as_object().at("id").as_string() == room)
      return static_cast<int>(num(r.as_object().at("online")));
  }
  return -1;
}

// Practice tables are made for one player each: one nobody connects to closes at the end of the
// waiting countdown, as a coin table does, instead of staying for good.
TEST(Table, PracticeTablesNobodyConnectsToAreDropped) {
  RunningServer s;
  std::vector<std::string> tables;
  // Every call makes a new player and takes one more hold, so none of these tables can close
  // before the loop below has released all 30.
  for (int i = 0; i < 30; ++i) tables.push_back(match(s, s.new_player("Ghost"), "practice"));
  std::string player = s.new_player("Player");
  std::string kept = match(s, player, "practice");
  WsClient ws;
  ASSERT_TRUE(sit(ws, s, kept, player));
  for (size_t i = 0; i < tables.size(); ++i) s.table_clock().release();  // the ghosts' holds
  EXPECT_TRUE(eventually([&] { return online_in(s, "practice") == 1; }))
      << online_in(s, "practice");
  // The one who came plays on.
  ASSERT_TRUE(play_to_result(ws));
  EXPECT_EQ(online_in(s, "practice"), 1);
}

TEST(Table, ReconnectingReattachesToTheSeat) {
  ServerConfig config = fast_config();
  // Keeps the round from moving past the human's turn while the client is away, so there is still
  // a round in play to come back to.
  config.timing.turn_ms = 1000000;
  RunningServer s(config);
  std::string who = s.new_player();
  std::string table = match(s, who, "practice");
  auto first = std::make_unique<WsClient>();
  ASSERT_TRUE(sit(*first, s, table, who));
  ASSERT_TRUE(first->wait_for([](const json::object& m) { return has_event(m, "deal"); }, 5s));
  // The first connection is closed and destroyed before the second one opens, so this is a return
  // to an empty place and not a kick.
  first->close();
  first.reset();
  WsClient again;
  auto back = sit(again, s, table, who);
  ASSERT_TRUE(back);
  ASSERT_TRUE(is(*back, "update"));
  // The returning client gets the whole state again, with its hand view, and no replay of the
  // events it missed.
  EXPECT_TRUE(back->at("ev").as_array().empty());
  EXPECT_EQ(num(st(*back).at("you")), 0);
  EXPECT_TRUE(st(*back).at("view").is_object());
  EXPECT_EQ(st(*back).at("seats").as_array()[0].as_object().at("online"), true);
}

TEST(Table, ASecondConnectionKicksTheFirst) {
  RunningServer s;
  std::string who = s.new_player();
  std::string table = match(s, who, "practice");
  WsClient first, second;
  ASSERT_TRUE(sit(first, s, table, who));
  // The same id and token are used while the first socket is still open, so the seat passes to the
  // newer connection.
  ASSERT_TRUE(sit(second, s, table, who));
  auto kicked = first.wait_for([](const json::object& m) { return is(m, "kicked"); }, 5s);
  ASSERT_TRUE(kicked);
  EXPECT_FALSE(kicked->at("msg").as_string().empty());
  // After "kicked" the server closes the old socket. Reading on with a predicate that is never
  // true lets the client notice it.
  EXPECT_FALSE(first.wait_for([](const json::object&) { return false; }, 2s));
  EXPECT_TRUE(first.closed());
  // The second connection must still receive updates, which shows that only the first one was
  // dropped.
  EXPECT_TRUE(second.wait_for([](const json::object& m) { return is(m, "update"); }, 5s));
}

TEST(Table, APlayerArrivingMidRoundWatchesAndIsDealtInNext) {
  RunningServer s;
  std::string host = s.new_player("Host");
  std::string late = s.new_player("Late");
  std::string table = match(s, host, "mg-rookie");
  WsClient a;
  ASSERT_TRUE(sit(a, s, table, host));
  a.send({{"t", "auto"}, {"on", true}});
  // The late player is matched only after the deal, so the two-seat round is already running with
  // a bot in the other seat.
  ASSERT_TRUE(a.wait_for([](const json::object& m) { return has_event(m, "deal"); }, 10s));
  EXPECT_EQ(match(s, late, "mg-rookie"), table);
  WsClient b;
  auto watching = sit(b, s, table, late);
  ASSERT_TRUE(watching);
  // Unless the round happened to end in between, the newcomer watches.
  if (st(*watching).at("phase") == "playing") {
    // A seat of -1 marks a watcher. The view is sent to them too, but with an empty hand, so no
    // cards of the players are shown.
    EXPECT_EQ(num(st(*watching).at("you")), -1);
    EXPECT_EQ(st(*watching).at("queued"), true);
    EXPECT_TRUE(st(*watching).at("view").as_object().at("hand").as_array().empty());
  }
  // Puts the newcomer on auto-play too, so the coming rounds do not depend on moves from this
  // client.
  b.send({{"t", "auto"}, {"on", true}});
  // A deal event is not enough, because a watcher's update carries events as well. The seat must
  // also be 0 or more, which means that the newcomer has been dealt in.
  auto dealt_in = b.wait_for(
      [](const json::object& m) { return has_event(m, "deal") && num(st(m).at("you")) >= 0; }, 20s);
  ASSERT_TRUE(dealt_in);
  EXPECT_EQ(st(*dealt_in).at("queued"), false);
  const auto& seats = st(*dealt_in).at("seats").as_array();
  EXPECT_EQ(seats[static_cast<size_t>(num(st(*dealt_in).at("you")))].as_object().at("name"),
            "Late");
}

TEST(Table, ASeatLeftDuringTheRoundGoesToANewcomerAtTheNextDeal) {
  ServerConfig config = fast_config();
  config.timing.result_ms = 10000000;  // the result stays up until "ready"
  RunningServer s(config);
  std::string host = s.new_player("Host");
  std::string quitter = s.new_player("Quitter");
  std::string late = s.new_player("Late");
  std::string table = match(s, host, "mg-rookie");
  EXPECT_EQ(match(s, quitter, "mg-rookie"), table);
  WsClient a, q;
  ASSERT_TRUE(sit(a, s, table, host));
  a.send({{"t", "auto"}, {"on", true}});
  ASSERT_TRUE(sit(q, s, table, quitter));
  // The quitter waits for the deal, so the seat they leave is part of a running round and is still
  // theirs when the result shows.
  ASSERT_TRUE(q.wait_for([](const json::object& m) { return has_event(m, "deal"); }, 10s));
  q.send({{"t", "leave"}});
  ASSERT_TRUE(a.wait_for([](const json::object& m) { return has_event(m, "result"); }, 20s));
  // The quitter's seat is still theirs while the result shows; the newcomer waits for the deal.
  EXPECT_EQ(match(s, late, "mg-rookie"), table);
  WsClient b;
  auto first = sit(b, s, table, late);
  ASSERT_TRUE(first);
  ASSERT_TRUE(is(*first, "update")) << json::serialize(*first);
  // Both seats count as taken until the next deal, so the newcomer is queued and not seated.
  EXPECT_EQ(st(*first).at("queued"), true);
  // The host's word alone brings the deal: the quitter has left and the newcomer has no seat yet.
  a.send({{"t", "ready"}});
  auto dealt_in = b.wait_for(
      [](const json::object& m) { return has_event(m, "deal") && num(st(m).at("you")) >= 0; }, 5s);
  ASSERT_TRUE(dealt_in);
  const auto& seats = st(*dealt_in).at("seats").as_array();
  EXPECT_EQ(seats[static_cast<size_t>(num(st(*dealt_in).at("you")))].as_object().at("name"),
            "Late");
}
