// The lobby behind the endpoints, driven with settled rounds and a clock the test moves: quest
// progress and claims with the daily bonus, the weekly reset, and the three refills a day.

#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <string>

#include "server/db/sqlite_storage.hpp"
#include "server/lobby/lobby.hpp"
#include "tests/server/support/new_account.hpp"

namespace json = boost::json;
using namespace drovik::server;

namespace {

// Calls Lobby directly, with no HTTP in between, over an in-memory SQLite database, and checks the
// JSON replies and status codes. The fixture puts the clock on a Wednesday noon and makes one
// account; a test then settles rounds, claims or refills, moves the clock on, and reads the
// outcome back through me(). Balance, quest progress and refills build up inside a test, so the
// order of its steps matters.
int64_t num(const json::value& v) {
  return v.to_number<int64_t>();
}

// GoogleTest builds a new fixture for each test, so each starts with an empty database and one
// account. Members are destroyed in reverse order, so _lobby goes before the storage and the clock
// it was built from; keep it declared after both.
class LobbyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    _storage = open_sqlite_storage(":memory:", error);
    ASSERT_TRUE(_storage) << error;
    _lobby = std::make_unique<Lobby>(*_storage, _clock);
    // Start on a Wednesday at noon UTC, so a day forward stays within the week.
    int64_t now = _clock.now();
    // Day 0 is Thursday 1 January 1970, so (0 + 3) % 7 is 3, Thursday when Monday is 0. Day 6
    // gives 9 % 7 = 2, a Wednesday, and ends the loop.
    int64_t day = utc_day(now);
    while ((day + 3) % 7 != 2) ++day;  // utc_week counts from Monday: 2 is Wednesday
    // The amount is the target time minus now, so it is negative when the test starts on a
    // Wednesday afternoon. The account is made after this step, so that its first day is the
    // Wednesday the tests count from.
    _clock.advance(day * SECONDS_PER_DAY + SECONDS_PER_DAY / 2 - now);
    auto made = drovik::server::testing::new_account(*_lobby, {{"name", "Quester"}, {"avatar", 3}});
    ASSERT_EQ(made.status, 200);
    _id = std::stoll(std::string(made.body["id"].as_string()));
    _token = std::string(made.body["token"].as_string());
  }

  // Asks the lobby again on each call, so a test sees the current state. The reply is a temporary:
  // a reference into it must not outlive the expression.
  json::object me() { return _lobby->me(_id).body; }
  int64_t coins() { return num(me()["profile"].as_object()["coins"]); }

  // Settles one seat for the fixture's account. All calls use the same reference, and the tests
  // rely on each call counting as a round of its own. A failed ASSERT here leaves this helper, not
  // the test that called it.
  void settle(const RoundStats& stats) {
    std::vector<SettledSeat> out;
    SeatSettlement seat{_id, stats, "test#1"};
    ASSERT_TRUE(_lobby->settle(std::span<const SeatSettlement>(&seat, 1), out));
  }

  Clock _clock;
  std::unique_ptr<Storage> _storage;
  std::unique_ptr<Lobby> _lobby;
  int64_t _id = 0;
  std::string _token;
};

// A round that moves every quest of the pool on by at least one step.
RoundStats busy_win() {
  RoundStats s;
  s.won = true;
  s.points = 6;
  s.gos = 2;
  s.brights = 3;
  s.ribbons = 5;
  s.specials = 1;
  s.coins = 700;
  return s;
}

// The pointer leads into the caller's list, so the list must outlive its use; nullptr when no
// quest has that id.
const json::object* quest(const json::array& list, const std::string& id) {
  for (const auto& q : list)
    if (q.as_object().at("id").as_string() == id) return &q.as_object();
  return nullptr;
}

}  // namespace

TEST_F(LobbyTest, RoundsAdvanceQuestsThatPayOnceAndThenTheBonus) {
  auto daily = me()["quests"].as_object()["daily"].as_array();
  ASSERT_EQ(daily.size(), 3u);
  for (const auto& q : daily) EXPECT_EQ(num(q.as_object().at("progress")), 0);
  settle(busy_win());
  auto board = me()["quests"].as_object();
  for (const auto& q : board["daily"].as_array()) {
    EXPECT_GE(num(q.as_object().at("progress")), 1) << q.as_object().at("id");
  }
  EXPECT_EQ(board["bonus"].as_object()["ready"], false);
  // Six rounds finish every daily quest of the pool; progress stops at the goal.
  for (int i = 0; i < 5; ++i) settle(busy_win());
  // Read after the rounds, so that their winnings and any level rewards are already in it and the
  // claims alone explain the difference.
  const int64_t before = coins();
  int64_t rewards = 0;
  // The copy keeps the array alive through the loop, after the temporary reply it came from is
  // gone.
  const json::array finished = me()["quests"].as_object()["daily"].as_array();
  for (const auto& q : finished) {
    const auto& o = q.as_object();
    EXPECT_EQ(num(o.at("progress")), num(o.at("goal"))) << o.at("id");
    auto claim = _lobby->claim_quest(_id, {{"id", o.at("id")}});
    ASSERT_EQ(claim.status, 200) << o.at("id");
    EXPECT_EQ(num(claim.body["reward"]), num(o.at("reward")));
    rewards += num(o.at("reward"));
    EXPECT_EQ(_lobby->claim_quest(_id, {{"id", o.at("id")}}).status, 409);
  }
  // The second claims, answered with 409, must have paid nothing, or the balance would be higher
  // than this sum.
  EXPECT_EQ(coins(), before + rewards);
  auto bonus = me()["quests"].as_object()["bonus"].as_object();
  EXPECT_EQ(bonus["ready"], true);
  auto paid = _lobby->claim_quest(_id, {{"id", "bonus"}});
  ASSERT_EQ(paid.status, 200);
  EXPECT_EQ(num(paid.body["reward"]), DAILY_BONUS);
  EXPECT_EQ(_lobby->claim_quest(_id, {{"id", "bonus"}}).status, 409);
  EXPECT_EQ(me()["quests"].as_object()["bonus"].as_object()["claimed"], true);

  // The weekly quests kept counting; a new day brings fresh dailies, a new week fresh weeklies.
  auto weekly = me()["quests"].as_object()["weekly"].as_array();
  ASSERT_NE(quest(weekly, "w-play30"), nullptr);
  EXPECT_EQ(num(quest(weekly, "w-play30")->at("progress")), 6);
  _clock.advance(SECONDS_PER_DAY);
  board = me()["quests"].as_object();
  for (const auto& q : board["daily"].as_array()) {
    EXPECT_EQ(num(q.as_object().at("progress")), 0);
    EXPECT_EQ(q.as_object().at("claimed"), false);
  }
  EXPECT_EQ(num(quest(board["weekly"].as_array(), "w-play30")->at("progress")), 6);
  _clock.advance(4 * SECONDS_PER_DAY);  // Thursday to Monday
  EXPECT_EQ(num(quest(me()["quests"].as_object()["weekly"].as_array(), "w-play30")->at("progress")),
            0);
}

TEST_F(LobbyTest, AWeeklyQuestIsClaimedOnceItsGoalIsReached) {
  RoundStats s = busy_win();
  for (int i = 0; i < 10; ++i) settle(s);
  EXPECT_EQ(_lobby->claim_quest(_id, {{"id", "w-play30"}}).status, 409);  // 10 of 30
  auto won = _lobby->claim_quest(_id, {{"id", "w-win10"}});
  ASSERT_EQ(won.status, 200);
  EXPECT_EQ(_lobby->claim_quest(_id, {{"id", "w-win10"}}).status, 409);
}

TEST_F(LobbyTest, RefillsOnlyWhenLowAndThreeTimesADay) {
  RoundStats loss;
  loss.coins = -(STARTING_COINS - 1000);
  settle(loss);
  ASSERT_EQ(coins(), 1000);
  auto refill = me()["refill"].as_object();
  EXPECT_EQ(refill["ready"], true);
  EXPECT_EQ(num(refill["left"]), REFILLS_PER_DAY);
  // Each turn refills, checks that a second refill is refused because the balance is no longer
  // low, then loses everything to be low again. With three a day, left goes 2, 1, 0.
  for (int i = 1; i <= REFILLS_PER_DAY; ++i) {
    auto r = _lobby->refill(_id);
    ASSERT_EQ(r.status, 200) << "refill " << i;
    EXPECT_EQ(num(r.body["reward"]), REFILL_AMOUNT);
    EXPECT_EQ(num(r.body["left"]), REFILLS_PER_DAY - i);
    // Not low any more until the coins are lost again.
    EXPECT_EQ(_lobby->refill(_id).status, 409);
    RoundStats again;
    again.coins = -coins();
    settle(again);
    ASSERT_EQ(coins(), 0);
  }
  // The balance is 0 here, so the refusal comes from the day's limit and not from having too many
  // coins.
  auto none_left = _lobby->refill(_id);
  EXPECT_EQ(none_left.status, 409);
  EXPECT_EQ(none_left.body["error"], "No refills left today. Come back tomorrow.");
  EXPECT_EQ(me()["refill"].as_object()["ready"], false);
  _clock.advance(SECONDS_PER_DAY);
  EXPECT_EQ(num(me()["refill"].as_object()["left"]), REFILLS_PER_DAY);
  EXPECT_EQ(_lobby->refill(_id).status, 200);
}

TEST_F(LobbyTest, TheWeeklyBoardCountsCoinsWonThisWeek) {
  settle(busy_win());
  settle(busy_win());
  auto board = _lobby->leaderboard(_id, "weekly").body;
  ASSERT_EQ(board["rows"].as_array().size(), 1u);
  EXPECT_EQ(num(board["rows"].as_array()[0].as_object().at("score")), 1400);
  EXPECT_EQ(num(board["mine"].as_object()["rank"]), 1);
  // A full week lands on the next Wednesday, so the score is back at 0 without a new round.
  _clock.advance(7 * SECONDS_PER_DAY);
  EXPECT_EQ(num(_lobby->leaderboard(_id, "weekly").body["mine"].as_object()["score"]), 0);
}

TEST_F(LobbyTest, TheWeeklyBoardListsOnlyPlayersWhoWonCoins) {
  RoundStats loss;
  loss.coins = -3100;
  settle(loss);
  auto made = drovik::server::testing::new_account(*_lobby, {{"name", "Winner"}, {"avatar", 1}});
  ASSERT_EQ(made.status, 200);
  const int64_t winner = std::stoll(std::string(made.body["id"].as_string()));
  made = drovik::server::testing::new_account(*_lobby, {{"name", "Fresh"}, {"avatar", 2}});
  ASSERT_EQ(made.status, 200);
  const int64_t fresh = std::stoll(std::string(made.body["id"].as_string()));
  std::vector<SettledSeat> out;
  // Settled by hand, since the fixture's settle() plays for _id alone.
  const SeatSettlement won{winner, busy_win(), "test#1"};
  ASSERT_TRUE(_lobby->settle(std::span<const SeatSettlement>(&won, 1), out));

  auto board = _lobby->leaderboard(_id, "weekly").body;
  ASSERT_EQ(board["rows"].as_array().size(), 1u);
  EXPECT_EQ(board["rows"].as_array()[0].as_object().at("name"), "Winner");
  EXPECT_EQ(num(board["mine"].as_object()["score"]), -3100);
  // Whoever won nothing this week, by losing or by not playing, shares the place after the winners.
  EXPECT_EQ(num(board["mine"].as_object()["rank"]), 2);
  EXPECT_EQ(num(_lobby->leaderboard(fresh, "weekly").body["mine"].as_object()["rank"]), 2);
  EXPECT_EQ(num(_lobby->leaderboard(winner, "weekly").body["mine"].as_object()["rank"]), 1);
}

TEST_F(LobbyTest, ALoserPaysNoMoreThanItHoldsAndTheWinnerGetsWhatWasPaid) {
  auto made = drovik::server::testing::new_account(*_lobby, {{"name", "Winner"}, {"avatar", 0}});
  ASSERT_EQ(made.status, 200);
  int64_t winner = std::stoll(std::string(made.body["id"].as_string()));
  // The table dealt with an older, larger balance than the loser holds now.
  RoundStats lost, won;
  lost.coins = -(STARTING_COINS + 30000);
  won.won = true;
  won.coins = STARTING_COINS + 30000;
  // Both seats go into one call, so the lobby can cut the winner's gain to what the loser could
  // pay: the loss asks for 30000 more than STARTING_COINS, and both sides move by STARTING_COINS.
  const SeatSettlement seats[] = {{_id, lost, "test#2"}, {winner, won, "test#2"}};
  std::vector<SettledSeat> out;
  ASSERT_TRUE(_lobby->settle(seats, out));
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[0].moved, -STARTING_COINS);
  EXPECT_EQ(out[0].coins, 0);
  EXPECT_EQ(out[1].moved, STARTING_COINS);
  EXPECT_EQ(coins(), 0);
  // The winner began with STARTING_COINS and won as much again. The round may also bring a level
  // whose reward goes into the balance, so that reward is taken off first.
  EXPECT_EQ(num(_lobby->me(winner).body["profile"].as_object()["coins"]) - out[1].level_up.reward,
            2 * STARTING_COINS);
}

TEST_F(LobbyTest, MeCheckedWithItsCredentialsAnswersOnlyTheirOwner) {
  settle(busy_win());  // coins and quest progress for the answer to show
  struct Case {
    std::string header;
    AuthStatus status;
  };
  // The header is the account id, a colon and the token. The wrong token has the right length but
  // is made of x, which is no hex digit, so it cannot match by chance; the third case pairs a real
  // token with an id that no account has.
  const Case cases[] = {
      {std::to_string(_id) + ":" + _token, AuthStatus::ok},
      {std::to_string(_id) + ":" + std::string(_token.size(), 'x'), AuthStatus::unknown},
      {std::to_string(_id + 1000) + ":" + _token, AuthStatus::unknown},
      {"no colon", AuthStatus::unknown},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.header);
    Reply answer;
    const TokenCheck check = _lobby->check_token_me(c.header, answer);
    EXPECT_EQ(check.status, c.status);
    if (c.status == AuthStatus::ok) {
      EXPECT_EQ(check.account_id, _id);
      EXPECT_EQ(answer.status, 200);
      EXPECT_EQ(answer.body, me());
    } else {
      EXPECT_TRUE(answer.body.empty());
    }
  }
}
