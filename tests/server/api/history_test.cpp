// The round history through the API against a running server: a round played at a table is
// listed and its stored log replays to the same result; a round still being played, or someone
// else's, is refused.

#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <fstream>
#include <sstream>

#include "server/rules/round_log.hpp"
#include "tests/server/support/server_fixture.hpp"

namespace json = boost::json;
using namespace drovik::server;
using namespace drovik::server::testing;
using namespace std::chrono_literals;

namespace {

// Each test starts its own server, signs up players and has play_a_round finish one practice round
// over the WebSocket before it asks the HTTP endpoints about that round. The history is read only
// after that, because a round is listed once it has ended. has_event looks for a named event in an
// update, whether it came over the socket or out of a replay, since both have the same shape. A
// player is one "id:token" string, passed whole to the HTTP calls and split at the colon for the
// WebSocket's hello.
bool has_event(const json::object& m, const char* e) {
  auto t = m.find("t");
  if (t == m.end() || t->value() != "update") return false;
  for (const auto& ev : m.at("ev").as_array())
    if (ev.as_object().at("e") == e) return true;
  return false;
}

// Sits at a practice table and plays the first legal move until the round's result. The tables'
// time stands still from the match to the first update, so that the seat is not given away while
// a slow machine is still connecting.
bool play_a_round(const RunningServer& s, const std::string& who, WsClient& ws) {
  s.table_clock().hold();
  bool held = true;
  // Runs on every message that carries a state and again at the end, so the flag makes sure that
  // one hold gets exactly one release.
  auto let_go = [&] {
    if (held) s.table_clock().release();
    held = false;
  };
  auto r = s.call("POST", "/api/match", R"({"room":"practice"})", who);
  // The order matters: the table's id is read from the reply only when the match was granted.
  if (r.status != 200 ||
      !ws.connect(s.port(), "/api/table/" + std::string(r.json["table"].as_string()))) {
    let_go();
    return false;
  }
  // A player "7:abc" says hello with id "7" and token "abc".
  ws.send({{"t", "hello"},
           {"id", who.substr(0, who.find(':'))},
           {"token", who.substr(who.find(':') + 1)}});
  // The waiting also does the playing: the predicate sends a move as a side effect and returns
  // false to keep going. Only the result event makes it true; after 20 seconds without one the
  // round counts as not played.
  const bool ended = ws.wait_for(
                           [&](const json::object& m) {
                             if (m.contains("st")) let_go();
                             // Checked before any move is sent, so nothing is played once the
                             // result has come.
                             if (has_event(m, "result")) return true;
                             if (m.contains("st")) {
                               const auto& legal = m.at("st").at("legal").as_array();
                               // The server's own move object goes back as it came, so no rules
                               // are needed here. An empty list means there is nothing to play
                               // yet.
                               if (!legal.empty()) ws.send({{"t", "act"}, {"a", legal[0]}});
                             }
                             return false;
                           },
                           20s)
                         .has_value();
  // Still needed when no state arrived in time; otherwise the clock is already running and this
  // does nothing.
  let_go();
  return ended;
}

// Null when load_deck refuses the text. A file that cannot be opened gives an empty text, so that
// case is also left to load_deck.
std::shared_ptr<const drovik::rules::Deck> deck() {
  std::ifstream in(cards_file());
  std::stringstream text;
  text << in.rdbuf();
  auto loaded = drovik::rules::load_deck(text.str());
  return loaded ? *loaded : nullptr;
}

}  // namespace

TEST(RoundHistoryApi, APlayedRoundIsListedAndItsLogReplaysToTheSameResult) {
  RunningServer s;
  const std::string who = s.new_player("Ari");
  WsClient ws;
  ASSERT_TRUE(play_a_round(s, who, ws));
  auto list = s.call("GET", "/api/rounds", "", who);
  ASSERT_EQ(list.status, 200) << list.text;
  const auto& rounds = list.json["rounds"].as_array();
  // The player is new and has finished one round, so anything but one entry is wrong.
  ASSERT_EQ(rounds.size(), 1u) << list.text;
  const auto& listed = rounds[0].as_object();
  EXPECT_EQ(listed.at("room"), "practice");
  EXPECT_EQ(listed.at("room_name"), "Practice");
  EXPECT_EQ(listed.at("seat").to_number<int>(), 0);
  ASSERT_EQ(listed.at("seats").as_array().size(), 3u);
  EXPECT_EQ(listed.at("seats").as_array()[0], "Ari");

  const std::string id = std::to_string(listed.at("id").to_number<int64_t>());
  auto one = s.call("GET", "/api/rounds/" + id, "", who);
  ASSERT_EQ(one.status, 200) << one.text;
  const auto& log = one.json["log"].as_object();
  auto parsed = drovik::rules::parse_round_log(log);
  ASSERT_TRUE(parsed) << parsed.error;
  EXPECT_FALSE(parsed->moves.empty());
  // Works the round out again from the deck and the parsed log alone, without the server.
  auto again = drovik::rules::replay(deck(), *parsed);
  ASSERT_TRUE(again) << again.error;
  // The result is optional and must be there before it is dereferenced below.
  ASSERT_TRUE(again->result);
  const json::object replayed = drovik::rules::result_json(*again->result);
  const json::object& stored = log.at("result").as_object();
  // Comparing the serialized text also compares the order of members inside each value, which
  // comparing JSON objects would not.
  for (const char* key : {"winner", "nagari", "score", "reason", "breakdown", "lines", "coins"})
    EXPECT_EQ(json::serialize(replayed.at(key)), json::serialize(stored.at(key))) << key;
  // The log holds every hand face up: the deal's whole order, revealed.
  EXPECT_EQ(log.at("deal").at("order"), log.at("order"));
}

TEST(RoundHistoryApi, OngoingAndOtherPlayersRoundsAreRefused) {
  RunningServer s;
  const std::string ari = s.new_player("Ari");
  const std::string bo = s.new_player("Bo");
  WsClient ws;
  ASSERT_TRUE(play_a_round(s, ari, ws));
  auto list = s.call("GET", "/api/rounds", "", ari);
  ASSERT_EQ(list.status, 200);
  ASSERT_EQ(list.json["rounds"].as_array().size(), 1u);
  const int64_t ended = list.json["rounds"].as_array()[0].at("id").to_number<int64_t>();
  // Practice deals the next round at once; it is not in the history until it ends.
  ASSERT_TRUE(ws.wait_for([](const json::object& m) { return has_event(m, "deal"); }, 5s));
  // The deal event above shows that a second round is running. Without that wait, a count of 1
  // could just mean that the round had not begun.
  EXPECT_EQ(s.call("GET", "/api/rounds", "", ari).json["rounds"].as_array().size(), 1u);
  struct Case {
    const std::string* who;
    std::string path;
    int status;
  };
  // Someone else's round, the id after the finished one and an id that is no number all get the
  // same 404, so the refusal does not tell which of them it was.
  const std::vector<Case> cases = {
      {&ari, "/api/rounds/" + std::to_string(ended), 200},
      {&bo, "/api/rounds/" + std::to_string(ended), 404},
      {&ari, "/api/rounds/" + std::to_string(ended + 1), 404},
      {&bo, "/api/rounds/" + std::to_string(ended + 1), 404},
      {&ari, "/api/rounds/abc", 404},
  };
  for (const auto& c : cases)
    EXPECT_EQ(s.call("GET", c.path, "", *c.who).status, c.status) << c.path;
  EXPECT_EQ(s.call("GET", "/api/rounds").status, 401) << "the history is for a signed-in player";
  // A signed-in player without rounds still gets the array, an empty one.
  EXPECT_TRUE(s.call("GET", "/api/rounds", "", bo).json["rounds"].as_array().empty());
}

TEST(RoundHistoryApi, AReplayIsTheRoundsUpdatesFromTheDealToTheStoredResultWithEveryHandOpen) {
  RunningServer s;
  const std::string ari = s.new_player("Ari");
  const std::string bo = s.new_player("Bo");
  WsClient ws;
  ASSERT_TRUE(play_a_round(s, ari, ws));
  auto list = s.call("GET", "/api/rounds", "", ari);
  ASSERT_EQ(list.status, 200);
  const std::string id =
      std::to_string(list.json["rounds"].as_array()[0].at("id").to_number<int64_t>());
  auto one = s.call("GET", "/api/rounds/" + id, "", ari);
  ASSERT_EQ(one.status, 200);
  const auto& log = one.json["log"].as_object();

  auto replay = s.call("GET", "/api/rounds/" + id + "/replay", "", ari);
  ASSERT_EQ(replay.status, 200) << replay.text;
  const auto& updates = replay.json["updates"].as_array();
  // One update for the deal and one for each move: a log of 20 moves makes 21 updates.
  ASSERT_EQ(updates.size(), log.at("moves").as_array().size() + 1);
  EXPECT_TRUE(has_event(updates.front().as_object(), "deal"));
  EXPECT_TRUE(has_event(updates.back().as_object(), "result"));
  for (std::size_t i = 0; i < updates.size(); ++i) {
    const auto& st = updates[i].at("st").as_object();
    EXPECT_EQ(st.at("you").to_number<int>(), 0);
    EXPECT_TRUE(st.at("legal").as_array().empty()) << "a replay offers no move";
    // Steps count from 1, so the first update is step 1 and the last one's step equals steps.
    EXPECT_EQ(st.at("replay").at("step").to_number<std::size_t>(), i + 1);
    EXPECT_EQ(st.at("replay").at("steps").to_number<std::size_t>(), updates.size());
    // Every hand face up, as many cards as each seat holds.
    const auto& view = st.at("view").as_object();
    const auto& open = view.at("open").as_array();
    ASSERT_EQ(open.size(), 3u);
    // "hands" holds only the number of cards at each seat, while "open" holds the cards
    // themselves; the two must agree at every step.
    for (std::size_t seat = 0; seat < open.size(); ++seat)
      EXPECT_EQ(open[seat].as_array().size(),
                view.at("hands").as_array()[seat].to_number<std::size_t>());
    // The player sits at seat 0, so the first open hand is also their own.
    EXPECT_EQ(view.at("open").as_array()[0], view.at("hand"));
    // Of 21 updates, those at index 0 to 19 are "playing" and only index 20 is "result".
    EXPECT_EQ(st.at("phase"), i + 1 < updates.size() ? "playing" : "result");
  }
  EXPECT_EQ(json::serialize(updates.back().at("st").at("result")),
            json::serialize(log.at("result")));

  // The same status and the same words for another player's round, the next id, an id that is no
  // number and an empty id.
  for (const auto& [who, path] : std::vector<std::pair<const std::string*, std::string>>{
           {&bo, "/api/rounds/" + id + "/replay"},
           {&ari, "/api/rounds/" + std::to_string(std::stoll(id) + 1) + "/replay"},
           {&ari, "/api/rounds/x/replay"},
           {&ari, "/api/rounds//replay"}}) {
    auto refused = s.call("GET", path, "", *who);
    EXPECT_EQ(refused.status, 404) << path;
    EXPECT_EQ(refused.json["error"], "That round is not in your history.") << path;
  }
  EXPECT_EQ(s.call("GET", "/api/rounds/" + id + "/replay").status, 401);
}

TEST(RoundHistoryApi, StatsCountThePlayersRounds) {
  RunningServer s;
  const std::string ari = s.new_player("Ari");
  WsClient ws;
  ASSERT_TRUE(play_a_round(s, ari, ws));
  auto stats = s.call("GET", "/api/rounds/stats", "", ari);
  ASSERT_EQ(stats.status, 200) << stats.text;
  // Counts are kept by room, and a room the player has not played in is present with 0.
  EXPECT_EQ(stats.json["played"].at("practice").to_number<int>(), 1);
  EXPECT_EQ(stats.json["played"].at("three").to_number<int>(), 0);
  // One finished round gives one entry in the balance list.
  EXPECT_EQ(stats.json["balance"].as_array().size(), 1u);
  EXPECT_EQ(s.call("GET", "/api/rounds/stats").status, 401);
}
