// The round history over a real SQLite database: each player keeps their newest 500 rounds, a
// round goes when nobody keeps it, the list is newest first, and a round's log is only for those
// who sat in it or watched it.

#include <gtest/gtest.h>

#include <boost/json.hpp>

#include "server/db/sqlite_storage.hpp"
#include "server/lobby/round_history.hpp"

namespace drovik::server {
namespace {

namespace json = boost::json;

// Records rounds through RoundHistory over an in-memory SQLite database and checks what list(),
// one() and stats() answer, looking into the storage where rows should be gone. The fixture makes
// three accounts, ari, bo and cy. Its record() stores round n at time 1000 + n, so a test can tell
// rounds apart by number, and returns the id the database gave the round.
std::unique_ptr<Storage> memory_storage() {
  std::string error;
  auto storage = open_sqlite_storage(":memory:", error);
  EXPECT_TRUE(storage) << error;
  return storage;
}

class RoundHistoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (int64_t* id : {&ari, &bo, &cy}) {
      AccountRecord a;
      a.name = "P";
      *id = *storage->insert_account(a);
    }
  }
  // Round `n` (1 on), with the people given, seat by seat.
  int64_t record(int n, const std::vector<RoundPerson>& people) {
    // The winner is seat 0 whoever is given, so a person placed at seat 0 wins the round. The log
    // of round 7 is {"n":7}, which lets a test recognise it.
    RoundRecord r;
    r.at = 1000 + n;
    r.room = "practice";
    r.ref = "practice-1#" + std::to_string(n);
    r.rules_version = 1;
    r.winner = 0;
    r.seats = R"([{"name":"Ari","bot":false},{"name":"Mina","bot":true}])";
    r.log = R"({"n":)" + std::to_string(n) + "}";
    EXPECT_TRUE(history.record(r, people));
    // The id is read back as that of the first person's newest round. This needs at least one
    // person, and rounds recorded with rising n.
    auto rounds = storage->player_rounds(people.front().account_id, 1);
    return rounds.empty() ? 0 : rounds.front().round.id;
  }

  // Declared before history, which is built from *storage and so needs it to exist first and go
  // last.
  std::unique_ptr<Storage> storage = memory_storage();
  RoundHistory history{*storage};
  int64_t ari = 0, bo = 0, cy = 0;
};

TEST_F(RoundHistoryTest, EachPlayerKeepsTheNewest500AndARoundGoesWhenNobodyKeepsIt) {
  const int64_t shared = record(1, {{ari, 0, -30}, {bo, 1, 30}});
  const int64_t alone = record(2, {{ari, 0, 0}});
  // Rounds 3 to 502 are 500 more for Ari and push rounds 1 and 2 out; Bo, with a single round,
  // still holds round 1.
  for (int n = 3; n <= RoundHistory::KEEP_PER_PLAYER + 2; ++n) record(n, {{ari, 0, n}});
  // Asking for 1000 shows that 500 is what is stored, not where the query stopped.
  EXPECT_EQ(storage->player_rounds(ari, 1000).size(),
            static_cast<std::size_t>(RoundHistory::KEEP_PER_PLAYER));
  EXPECT_FALSE(storage->round_person(shared, ari)) << "past Ari's newest 500";
  EXPECT_FALSE(storage->load_round(alone)) << "nobody keeps it any more";
  ASSERT_TRUE(storage->load_round(shared)) << "Bo still keeps it";
  EXPECT_EQ(history.one(bo, std::to_string(shared)).status, 200);
  EXPECT_EQ(history.one(ari, std::to_string(shared)).status, 404);
}

TEST_F(RoundHistoryTest, TheListIsTheNewest50WithThePlayersPart) {
  for (int n = 1; n <= 60; ++n) record(n, {{ari, 0, n * 10}, {bo, 1, -n * 10}});
  const auto reply = history.list(bo);
  ASSERT_EQ(reply.status, 200);
  const auto& rounds = reply.body.at("rounds").as_array();
  ASSERT_EQ(rounds.size(), static_cast<std::size_t>(RoundHistory::LISTED));
  const auto& newest = rounds[0].as_object();
  // Round 60 was at 1000 + 60, and Bo lost 60 * 10 in it. The fiftieth entry counting back from
  // there is round 11, at 1011.
  EXPECT_EQ(newest.at("at").to_number<int64_t>(), 1060);
  EXPECT_EQ(newest.at("coins").to_number<int64_t>(), -600);
  EXPECT_EQ(newest.at("seat").to_number<int64_t>(), 1);
  EXPECT_EQ(json::serialize(newest.at("seats")), R"(["Ari","Mina"])");
  EXPECT_EQ(rounds[49].as_object().at("at").to_number<int64_t>(), 1011);
  EXPECT_TRUE(history.list(cy).body.at("rounds").as_array().empty());
}

TEST_F(RoundHistoryTest, ARoundsLogIsOnlyForThoseWhoSatInItOrWatched) {
  const int64_t id = record(1, {{ari, 0, 50}, {bo, -1, 0}});
  struct Case {
    int64_t account;
    std::string id;
    int status;
  };
  // Ids arrive as text, so text that is no positive number, or a number too large for 64 bits,
  // gets the same 404 as a round that is not stored or not the caller's.
  const std::vector<Case> cases = {
      {ari, std::to_string(id), 200},      // sat in it
      {bo, std::to_string(id), 200},       // watched it
      {cy, std::to_string(id), 404},       // someone else's
      {ari, std::to_string(id + 1), 404},  // not stored: not ended, or never was
      {ari, "1 OR 1=1", 404},
      {ari, "-1", 404},
      {ari, "", 404},
      {ari, "99999999999999999999999", 404},
  };
  for (const auto& c : cases) EXPECT_EQ(history.one(c.account, c.id).status, c.status) << c.id;
  const auto reply = history.one(ari, std::to_string(id));
  EXPECT_EQ(json::serialize(reply.body.at("log")), R"({"n":1})");
  EXPECT_EQ(reply.body.at("coins").to_number<int64_t>(), 50);
}

TEST_F(RoundHistoryTest, StatsCountEachModeTheBestRoundTheLongestStreakAndChartTheBalance) {
  // Recording a round moves no coins, so the balance that the chart is worked out from is set
  // here.
  ASSERT_TRUE(storage->move_coins({ari, 5000, "start", "", 1}));
  struct Played {
    const char* room;
    int winner;  // Ari sits at seat 0, except where watching
    int seat;
    int64_t coins;
  };
  // Oldest first.
  const std::vector<Played> rounds = {
      {"dv-rookie", 0, 0, 300},  {"dv-rookie", 0, 0, 900}, {"mg-rookie", 1, 0, -200},
      {"practice", 0, 0, 0},     {"practice", 0, 0, 0},    {"mg-pro", 0, 0, 400},
      {"practice", 0, 0, 0},     {"dv-pro", -1, 0, 0},     {"dv-rookie", 0, -1, 0},
      {"unknown-room", 2, 0, 0},
  };
  int n = 0;
  for (const Played& p : rounds) {
    RoundRecord r;
    r.at = 1000 + ++n;
    r.room = p.room;
    r.ref = "t#" + std::to_string(n);
    r.rules_version = 1;
    r.winner = p.winner;
    r.seats = "[]";
    r.log = "{}";
    ASSERT_TRUE(history.record(r, {{ari, p.seat, p.coins}}));
  }
  // The chart holds the balance after each round, oldest first: 5000 - 400 is 4600 before mg-pro,
  // 4600 + 200 is 4800 before mg-rookie, and 4800 - 900 is 3900 before the second round. The
  // watched round has a point too, though it does not count as played.
  const Reply reply = history.stats(ari);
  ASSERT_EQ(reply.status, 200);
  const json::object& body = reply.body;
  // A watched round is not counted; an unknown room counts as practice.
  EXPECT_EQ(json::serialize(body.at("played")), R"({"three":3,"matgo":2,"practice":4})");
  EXPECT_EQ(json::serialize(body.at("won")), R"({"three":2,"matgo":1,"practice":3})");
  EXPECT_EQ(body.at("best").to_number<int64_t>(), 900);
  // The first two wins end at the lost mg-rookie round; the next run of four ends at dv-pro, which
  // has no winner.
  EXPECT_EQ(body.at("streak").to_number<int>(), 4) << "practice, practice, mg-pro, practice";
  // 5000 now; walked back through 400, -200 and 900.
  EXPECT_EQ(json::serialize(body.at("balance")),
            "[3900,4800,4600,4600,4600,5000,5000,5000,5000,5000]");
}

TEST_F(RoundHistoryTest, StatsWithoutRoundsAreZeroAndTheChartHoldsTheNewest50) {
  const Reply empty = history.stats(cy);
  ASSERT_EQ(empty.status, 200);
  EXPECT_EQ(json::serialize(empty.body.at("played")), R"({"three":0,"matgo":0,"practice":0})");
  EXPECT_EQ(empty.body.at("streak").to_number<int>(), 0);
  EXPECT_TRUE(empty.body.at("balance").as_array().empty());
  for (int n = 1; n <= 70; ++n) record(n, {{bo, 0, 0}});
  EXPECT_EQ(history.stats(bo).body.at("balance").as_array().size(),
            static_cast<std::size_t>(RoundHistory::CHARTED));
  // Bo wins all 70 from seat 0, so the streak is counted over more rounds than the chart shows.
  EXPECT_EQ(history.stats(bo).body.at("streak").to_number<int>(), 70);
  EXPECT_EQ(history.stats(987654).status, 500) << "no such account";
}

}  // namespace
}  // namespace drovik::server
