// The HTTP API end to end over loopback: every endpoint's success, its refusals, and the rules
// that span days (login cycle, transfer code expiry) with the server's clock moved forward.

#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <set>

#include "server/lobby/lobby.hpp"
#include "tests/server/support/server_fixture.hpp"

namespace json = boost::json;
using namespace drovik::server;
using namespace drovik::server::testing;

namespace {

// Lets a test write a request as nested braces and leaves the quoting to Boost.JSON, so names
// holding a tab or Hangul still go out as valid JSON.
std::string body(const json::object& o) {
  return json::serialize(o);
}

// Converts instead of assuming how the parser stored the number. A value that is not a number, or
// does not fit int64_t exactly, throws and so fails the test.
int64_t num(const json::value& v) {
  return v.to_number<int64_t>();
}

}  // namespace

TEST(Api, HealthAndUnknownRoutes) {
  RunningServer s;
  EXPECT_EQ(s.call("GET", "/api/health").status, 200);
  auto missing = s.call("GET", "/api/nothing");
  EXPECT_EQ(missing.status, 404);
  EXPECT_TRUE(missing.json.contains("error"));
  // The path exists for other methods, so the refusal is 405 and not the 404 of an unknown route.
  EXPECT_EQ(s.call("DELETE", "/api/player").status, 405);
}

TEST(Api, NewAccountStartsWithFiftyThousandCoins) {
  RunningServer s;
  // The blanks around the name are trimmed before it is stored: the profile read back below says
  // "Kim".
  auto created = s.call("POST", "/api/player", body({{"name", "  Kim  "}, {"avatar", 4}}));
  ASSERT_EQ(created.status, 200);
  ASSERT_TRUE(created.json["id"].is_string());
  ASSERT_TRUE(created.json["token"].is_string());
  // Joins the two fields into the "id:token" form in which the other tests pass a player's
  // credentials to the server.
  std::string who = std::string(created.json["id"].as_string()) + ":" +
                    std::string(created.json["token"].as_string());
  auto me = s.call("GET", "/api/me", "", who);
  ASSERT_EQ(me.status, 200);
  auto& profile = me.json["profile"].as_object();
  EXPECT_EQ(profile["name"], "Kim");
  EXPECT_EQ(num(profile["avatar"]), 4);
  EXPECT_EQ(num(profile["coins"]), STARTING_COINS);
  EXPECT_EQ(num(profile["level"]), 1);
  EXPECT_GE(num(profile["xp_next"]), 1);
  auto& login = me.json["login"].as_object();
  EXPECT_EQ(login["canClaim"], true);
  EXPECT_EQ(login["cycle"].as_array().size(), 7u);
  auto& quests = me.json["quests"].as_object();
  EXPECT_EQ(quests["daily"].as_array().size(), 3u);
  EXPECT_FALSE(quests["weekly"].as_array().empty());
  // The time left depends on when the test runs, so it is checked as a range: more than nothing
  // and at most one whole day.
  EXPECT_GT(num(quests["resets_in"]), 0);
  EXPECT_LE(num(quests["resets_in"]), 86400);
  EXPECT_EQ(me.json["refill"].as_object()["ready"], false);
  // A name of 14 characters beyond ASCII is within the limit.
  EXPECT_EQ(
      s.call("POST", "/api/player", body({{"name", "가나다라마바사아자차카타파하"}, {"avatar", 0}}))
          .status,
      200);
}

TEST(Api, BadBodiesAreRefusedWithAMessage) {
  RunningServer s;
  std::string who = s.new_player();
  // `auth` says whether the case is sent with a real player's credentials. The paths that need a
  // player answer 401 without them, which would hide the 400 looked for here.
  struct Case {
    const char* method;
    const char* path;
    std::string body;
    bool auth;
  };
  // The limits are tried from just outside: the name "ABCDEFGHIJKLMNO" has 15 letters against 14
  // allowed, and avatars 12 and -1 lie next to 11 and 0, which other tests see accepted. The rest
  // are wrong JSON types, a fraction, a control character, a name of blanks, a missing field and
  // bodies that are not objects.
  const Case cases[] = {
      {"POST", "/api/player", "[1,2]", false},
      {"POST", "/api/player", "\"text\"", false},
      {"POST", "/api/player", "{not json", false},
      {"POST", "/api/player", body({{"name", "ABCDEFGHIJKLMNO"}, {"avatar", 1}}), false},
      {"POST", "/api/player", body({{"name", "   "}, {"avatar", 1}}), false},
      {"POST", "/api/player", body({{"name", 5}, {"avatar", 1}}), false},
      {"POST", "/api/player", body({{"name", "Ok"}, {"avatar", 12}}), false},
      {"POST", "/api/player", body({{"name", "Ok"}, {"avatar", -1}}), false},
      {"POST", "/api/player", body({{"name", "Ok"}, {"avatar", "3"}}), false},
      {"POST", "/api/player", body({{"name", "Ok"}, {"avatar", 1.5}}), false},
      {"POST", "/api/player", body({{"name", "Tab\there"}, {"avatar", 1}}), false},
      {"PATCH", "/api/player", body({{"name", ""}}), true},
      {"PATCH", "/api/player", body({{"avatar", true}}), true},
      {"POST", "/api/quest/claim", body({{"id", 7}}), true},
      {"POST", "/api/quest/claim", "{}", true},
      {"POST", "/api/transfer/claim", body({{"code", json::array{}}}), false},
      {"POST", "/api/match", body({{"room", 3}}), true},
      {"POST", "/api/match", "[]", true},
      {"POST", "/api/refill", "null", true},
  };
  for (const Case& c : cases) {
    auto r = s.call(c.method, c.path, c.body, c.auth ? who : "");
    EXPECT_EQ(r.status, 400) << c.method << " " << c.path << " " << c.body;
    EXPECT_TRUE(r.json.contains("error")) << c.body;
  }
  // Over the size cap, even when it would be valid JSON.
  std::string huge = body({{"name", std::string(70 * 1024, 'a')}, {"avatar", 1}});
  EXPECT_EQ(s.call("POST", "/api/player", huge).status, 400);
  // Turning away the oversized body must leave the server answering other requests.
  EXPECT_EQ(s.call("GET", "/api/health").status, 200);
}

// Credentials are checked before the body. "{}" sent to the quest claim is a 400 for a real player
// in the test above, but must be a 401 here.
TEST(Api, EveryAuthenticatedEndpointAnswers401ForUnknownOrMalformedPlayers) {
  RunningServer s;
  std::string who = s.new_player();
  std::string id = who.substr(0, who.find(':'));
  const std::pair<const char*, const char*> endpoints[] = {
      {"PATCH", "/api/player"},
      {"GET", "/api/me"},
      {"GET", "/api/leaderboard?board=coins"},
      {"POST", "/api/refill"},
      {"POST", "/api/login/claim"},
      {"POST", "/api/quest/claim"},
      {"POST", "/api/transfer"},
      {"POST", "/api/match"},
  };
  // In order: no credentials, no colon, an empty token, an empty id with a real token, a real id
  // with a wrong token, another id with a real token, and a real pair spoilt by a leading "x". A
  // token must therefore count only together with its own id.
  const std::string headers[] = {"",
                                 "garbage",
                                 id + ":",
                                 ":" + who.substr(who.find(':') + 1),
                                 id + ":wrongtoken",
                                 "999999:" + who.substr(who.find(':') + 1),
                                 "x" + who};
  for (auto [method, path] : endpoints) {
    for (const std::string& h : headers) {
      auto r = s.call(method, path, "{}", h);
      EXPECT_EQ(r.status, 401) << method << " " << path << " with '" << h << "'";
      EXPECT_TRUE(r.json.contains("error"));
    }
  }
  // Rooms need nobody.
  EXPECT_EQ(s.call("GET", "/api/rooms").status, 200);
}

TEST(Api, RenameChangesNameAndAvatar) {
  RunningServer s;
  std::string who = s.new_player("Before");
  EXPECT_EQ(s.call("PATCH", "/api/player", body({{"name", " After "}, {"avatar", 11}}), who).status,
            200);
  // Copied rather than bound by reference, because the reply it is taken from is gone once the
  // statement ends.
  auto profile = s.call("GET", "/api/me", "", who).json["profile"].as_object();
  EXPECT_EQ(profile["name"], "After");
  EXPECT_EQ(num(profile["avatar"]), 11);
  // Fifteen letters are one over the limit. The refusal must leave the stored name alone, which
  // the last check confirms by reading the profile again.
  auto refused =
      s.call("PATCH", "/api/player", body({{"name", std::string(15, 'x')}, {"avatar", 1}}), who);
  EXPECT_EQ(refused.status, 400);
  EXPECT_EQ(refused.json["error"], "Name must be 1 to 14 characters.");
  EXPECT_EQ(s.call("GET", "/api/me", "", who).json["profile"].as_object()["name"], "After");
}

TEST(Api, RoomsInOrderWithLiveCounts) {
  RunningServer s;
  auto r = s.call("GET", "/api/rooms");
  ASSERT_EQ(r.status, 200);
  auto& list = r.json["rooms"].as_array();
  struct Expected {
    const char* id;
    int mode;
    int64_t stake, min;
  };
  // The order matters, since entry i is compared with room i of the reply. In the staked rooms the
  // minimum balance is 30 times the stake, as in 100 and 3000; practice asks for neither.
  const Expected expected[] = {{"dv-rookie", 3, 100, 3000},     {"dv-pro", 3, 1000, 30000},
                               {"dv-master", 3, 10000, 300000}, {"dv-legend", 3, 100000, 3000000},
                               {"mg-rookie", 2, 100, 3000},     {"mg-pro", 2, 1000, 30000},
                               {"mg-master", 2, 10000, 300000}, {"practice", 3, 0, 0}};
  // Has to stop the test on a mismatch, because the loop indexes `expected` by the length of the
  // reply and a longer list would read past its end.
  ASSERT_EQ(list.size(), std::size(expected));
  for (size_t i = 0; i < list.size(); ++i) {
    auto& room = list[i].as_object();
    EXPECT_EQ(room["id"], expected[i].id);
    EXPECT_EQ(num(room["mode"]), expected[i].mode);
    EXPECT_EQ(num(room["stake"]), expected[i].stake);
    EXPECT_EQ(num(room["min"]), expected[i].min);
    EXPECT_FALSE(room["name"].as_string().empty());
    EXPECT_FALSE(room["desc"].as_string().empty());
    EXPECT_EQ(num(room["online"]), 0);
    // The key is left out for the other rooms, not sent as false, so its mere presence is
    // compared.
    EXPECT_EQ(room.contains("bots_only"), std::string(expected[i].id) == "practice");
  }
  std::string who = s.new_player();
  // Held still, the tables' time cannot give the matched seat away (its wait is 100 ms at this
  // time scale) before the count is read, however slow the machine.
  s.table_clock().hold();
  auto match = s.call("POST", "/api/match", body({{"room", "dv-rookie"}}), who);
  ASSERT_EQ(match.status, 200);
  EXPECT_TRUE(match.json["table"].is_string());
  // Index 0 is dv-rookie, by the order checked above. The player has opened no table socket, so
  // the matched seat alone makes the count 1.
  EXPECT_EQ(num(s.call("GET", "/api/rooms").json["rooms"].as_array()[0].as_object()["online"]), 1);
  s.table_clock().release();
}

TEST(Api, MatchRefusals) {
  RunningServer s;
  std::string who = s.new_player();
  EXPECT_EQ(s.call("POST", "/api/match", body({{"room", "nowhere"}}), who).status, 404);
  // A new player's 50,000 coins are far below the 3,000,000 this room asks. The room exists, so
  // the answer is 409 and not the 404 of an unknown one.
  auto poor = s.call("POST", "/api/match", body({{"room", "dv-legend"}}), who);
  EXPECT_EQ(poor.status, 409);
  EXPECT_EQ(poor.json["error"], "You need at least 3,000,000 coins for this room.");
  // Two players asking for the same room share a table; practice is always private.
  std::string other = s.new_player();
  auto a = s.call("POST", "/api/match", body({{"room", "mg-rookie"}}), who);
  auto b = s.call("POST", "/api/match", body({{"room", "mg-rookie"}}), other);
  EXPECT_EQ(a.json["table"], b.json["table"]);
  // Both ask for practice straight after their mg-rookie match, without leaving it first, and must
  // still get tables of their own.
  auto p = s.call("POST", "/api/match", body({{"room", "practice"}}), who);
  auto q = s.call("POST", "/api/match", body({{"room", "practice"}}), other);
  EXPECT_NE(p.json["table"], q.json["table"]);
}

TEST(Api, LoginCycleAcrossDays) {
  RunningServer s;
  // Start at a fixed UTC noon so day changes are exact.
  int64_t now = s.clock().now();
  // Moves to noon of the next UTC day. With now = 100000 the day number is 1, the target is 2 *
  // 86400 + 43200 = 216000 and the advance is 116000. From noon, a step of 86400 crosses exactly
  // one midnight. The player is created afterwards, so the account starts on that day.
  s.clock().advance((now / 86400 + 1) * 86400 + 43200 - now);
  std::string who = s.new_player();
  auto claim = [&] { return s.call("POST", "/api/login/claim", "{}", who); };
  // Asks the server afresh at each use, so it shows the login state as of the clock's current day.
  // The return type is a plain object, which copies it out of the temporary reply.
  auto login = [&] { return s.call("GET", "/api/me", "", who).json["login"].as_object(); };

  auto first = claim();
  ASSERT_EQ(first.status, 200);
  // `day` is the position in the seven-day cycle and counts from 0, while `streak` counts claims
  // in a row from 1.
  EXPECT_EQ(num(first.json["day"]), 0);
  EXPECT_EQ(num(first.json["reward"]), 10000);
  EXPECT_EQ(num(first.json["streak"]), 1);
  // The reward is paid at once: 50,000 starting coins plus 10,000.
  EXPECT_EQ(num(s.call("GET", "/api/me", "", who).json["profile"].as_object()["coins"]), 60000);
  EXPECT_EQ(login()["canClaim"], false);
  auto again = claim();
  EXPECT_EQ(again.status, 409);
  EXPECT_TRUE(again.json.contains("error"));

  // Six more days in a row walk the cycle to the big chest, then it starts over.
  const int64_t rewards[] = {15000, 20000, 25000, 30000, 40000, 100000};
  // Day 0 is already claimed, so `rewards` starts at day 1: d = 1 pays rewards[0] = 15000 with
  // streak 2, and d = 6 pays rewards[5] = 100000 with streak 7.
  for (int d = 1; d <= 6; ++d) {
    s.clock().advance(86400);
    EXPECT_EQ(login()["canClaim"], true);
    EXPECT_EQ(num(login()["day"]), d);
    auto r = claim();
    ASSERT_EQ(r.status, 200);
    EXPECT_EQ(num(r.json["day"]), d);
    EXPECT_EQ(num(r.json["reward"]), rewards[d - 1]);
    EXPECT_EQ(num(r.json["streak"]), d + 1);
  }
  s.clock().advance(86400);
  // After seven claims the position wraps from 6 to 0, but the streak goes on to 8: the cycle
  // repeats without breaking the run of days.
  EXPECT_EQ(num(login()["day"]), 0);
  EXPECT_EQ(num(claim().json["streak"]), 8);
  EXPECT_EQ(num(login()["total"]), 8);

  // A missed day restarts the cycle and the streak.
  s.clock().advance(2 * 86400);
  EXPECT_EQ(num(login()["day"]), 0);
  // The broken streak already reads 0 before the next claim, so the state shown takes the current
  // day into account and does not wait for a claim to reset it.
  EXPECT_EQ(num(login()["streak"]), 0);
  auto after_gap = claim();
  EXPECT_EQ(num(after_gap.json["day"]), 0);
  EXPECT_EQ(num(after_gap.json["streak"]), 1);
  // Unlike the streak, the total survives the gap: eight claims before it and one after.
  EXPECT_EQ(num(login()["total"]), 9);
}

TEST(Api, QuestClaimRefusals) {
  RunningServer s;
  std::string who = s.new_player();
  auto daily = s.call("GET", "/api/me", "", who).json["quests"].as_object()["daily"].as_array();
  std::string first_id(daily[0].as_object()["id"].as_string());
  // This player has not played, so the daily quest is known but unfinished and gives 409. "bonus"
  // is likewise a known id that cannot be claimed yet, whereas an id the server does not know
  // gives 404.
  EXPECT_EQ(s.call("POST", "/api/quest/claim", body({{"id", first_id}}), who).status, 409);
  EXPECT_EQ(s.call("POST", "/api/quest/claim", body({{"id", "bonus"}}), who).status, 409);
  EXPECT_EQ(s.call("POST", "/api/quest/claim", body({{"id", "no-such-quest"}}), who).status, 404);
}

TEST(Api, RefillOnlyWhenLow) {
  RunningServer s;
  std::string who = s.new_player();
  // The body is valid and the player real, so the refusal comes from the balance: a new account's
  // 50,000 coins are not low enough. This agrees with the "ready": false that /api/me reports for
  // a new account.
  auto r = s.call("POST", "/api/refill", "{}", who);
  EXPECT_EQ(r.status, 409);
  EXPECT_TRUE(r.json.contains("error"));
}

TEST(Api, LeaderboardsCarryTheOwnRank) {
  RunningServer s;
  std::string a = s.new_player("Ann");
  std::string b = s.new_player("Bob");
  // The claim lifts Bob to 60,000 against Ann's 50,000, which fixes the order of the rows without
  // playing a match.
  s.call("POST", "/api/login/claim", "{}", b);  // Bob is richer now
  auto coins = s.call("GET", "/api/leaderboard?board=coins", "", a);
  ASSERT_EQ(coins.status, 200);
  auto& rows = coins.json["rows"].as_array();
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].as_object().at("name"), "Bob");
  // Ann is the one asking, so the second row is marked as hers and agrees with the rank of 2 in
  // "mine".
  EXPECT_EQ(rows[1].as_object().at("me"), true);
  EXPECT_EQ(num(coins.json["mine"].as_object()["rank"]), 2);
  EXPECT_EQ(num(coins.json["mine"].as_object()["score"]), 50000);
  auto weekly = s.call("GET", "/api/leaderboard?board=weekly", "", a);
  ASSERT_EQ(weekly.status, 200);
  // Bob's login reward moved him up the coins board but does not put him on the weekly one. "mine"
  // is still sent, with a score of 0, though there are no rows.
  EXPECT_TRUE(weekly.json["rows"].as_array().empty());
  EXPECT_EQ(num(weekly.json["mine"].as_object()["score"]), 0);
  EXPECT_EQ(s.call("GET", "/api/leaderboard?board=other", "", a).status, 400);
}

TEST(Api, TransferCodeMovesTheAccountOnce) {
  RunningServer s;
  std::string old_device = s.new_player("Mover");
  auto issued = s.call("POST", "/api/transfer", "{}", old_device);
  ASSERT_EQ(issued.status, 200);
  std::string code(issued.json["code"].as_string());
  ASSERT_EQ(code.size(), TRANSFER_CODE_LENGTH);
  for (char c : code)
    EXPECT_NE(std::string_view(TRANSFER_ALPHABET).find(c), std::string::npos) << c;

  // Typed in lower case with blanks around it, as a person might.
  std::string typed = "  " + code + " ";
  // The cast to unsigned char is needed because std::tolower is undefined for negative values
  // other than EOF, and plain char may be signed.
  for (char& c : typed) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  auto claimed = s.call("POST", "/api/transfer/claim", body({{"code", typed}}));
  ASSERT_EQ(claimed.status, 200);
  std::string new_device = std::string(claimed.json["id"].as_string()) + ":" +
                           std::string(claimed.json["token"].as_string());
  // The id before the colon stays the same, so it is the same account. The new token replaces the
  // old one, which is why the old device gets 401 below.
  EXPECT_EQ(new_device.substr(0, new_device.find(':')), old_device.substr(0, old_device.find(':')));
  EXPECT_EQ(s.call("GET", "/api/me", "", new_device).json["profile"].as_object()["name"], "Mover");
  EXPECT_EQ(s.call("GET", "/api/me", "", old_device).status, 401);

  // A spent code is still recognised and answers 409, apart from the 404 of a code that was never
  // issued. Blanks alone are refused with 400, as no code at all.
  auto reused = s.call("POST", "/api/transfer/claim", body({{"code", code}}));
  EXPECT_EQ(reused.status, 409);
  EXPECT_TRUE(reused.json.contains("error"));
  EXPECT_EQ(s.call("POST", "/api/transfer/claim", body({{"code", "ZZZZZZZZ"}})).status, 404);
  EXPECT_EQ(s.call("POST", "/api/transfer/claim", body({{"code", "   "}})).status, 400);
}

TEST(Api, TransferCodeExpiresAfterADayAndANewCodeReplacesTheOld) {
  RunningServer s;
  std::string who = s.new_player();
  std::string first(s.call("POST", "/api/transfer", "{}", who).json["code"].as_string());
  std::string second(s.call("POST", "/api/transfer", "{}", who).json["code"].as_string());
  // Checks just that the replaced code no longer works, leaving open which refusal it gets. The
  // second code must outlive this failed attempt, since it is claimed below.
  EXPECT_NE(s.call("POST", "/api/transfer/claim", body({{"code", first}})).status, 200);
  // One second past the validity, so the code is expired whether or not the last second still
  // counts. The answer is 410, distinct from the 404 for unknown and the 409 for used codes.
  s.clock().advance(TRANSFER_VALID_SECONDS + 1);
  auto expired = s.call("POST", "/api/transfer/claim", body({{"code", second}}));
  EXPECT_EQ(expired.status, 410);
  EXPECT_TRUE(expired.json.contains("error"));
  // A code that was issued but never claimed leaves the player's own credentials working.
  EXPECT_EQ(s.call("GET", "/api/me", "", who).status, 200);
}

// Sign-ups are limited per address; wrong codes are not refused but answered late (see the
// guessing tests), so that someone guessing from a shared address cannot lock its owner out.
TEST(Api, SignUpsAreRateLimitedPerAddress) {
  ServerConfig config = fast_config();
  // A small limit lets the test reach it in three sign-ups. It has to be set before the server is
  // built from this config.
  config.limits.accounts_per_window = 3;
  RunningServer s(config);
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(s.new_player().empty());
  auto refused = s.call("POST", "/api/player", body({{"name", "Four"}, {"avatar", 0}}));
  EXPECT_EQ(refused.status, 429);
  EXPECT_TRUE(refused.json.contains("error"));
  // Moves the server's clock past the window instead of waiting for it, after which the same
  // address may sign up again.
  s.clock().advance(config.limits.window_seconds + 1);
  EXPECT_FALSE(s.new_player().empty());
}
