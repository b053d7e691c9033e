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
    RoundRecord r;
    r.at = 1000 + n;
    r.room = "practice";
    r.ref = "practice-1#" + std::to_string(n);
    r.rules_version = 1;
    r.winner = 0;
    r.seats = R"([{"name":"Ari","bot":false},{"name":"Mina","bot":true}])";
    r.log = R"({"n":)" + std::to_string(n) + "}";
    EXPECT_TRUE(history.record(r, people));
    auto rounds = storage->player_rounds(people.front().account_id, 1);
    return rounds.empty() ? 0 : rounds.front().round.id;
  }

  std::unique_ptr<Storage> storage = memory_storage();
  RoundHistory history{*storage};
  int64_t ari = 0, bo = 0, cy = 0;
};

TEST_F(RoundHistoryTest, EachPlayerKeepsTheNewest500AndARoundGoesWhenNobodyKeepsIt) {
  const int64_t shared = record(1, {{ari, 0, -30}, {bo, 1, 30}});
  const int64_t alone = record(2, {{ari, 0, 0}});
  for (int n = 3; n <= RoundHistory::KEEP_PER_PLAYER + 2; ++n) record(n, {{ari, 0, n}});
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

}  // namespace
}  // namespace drovik::server
