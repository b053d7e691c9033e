// The coin ledger: every movement of coins is stored with the balance it changes, so that the
// audit finds each balance equal to the sum of its movements; a database from before the ledger
// opens it with each account's balance.

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <boost/json.hpp>
#include <filesystem>
#include <map>
#include <string>

#include "server/db/migrations.hpp"
#include "server/db/sqlite_storage.hpp"
#include "server/lobby/lobby.hpp"
#include "tests/server/support/new_account.hpp"

namespace json = boost::json;
namespace fs = std::filesystem;
using namespace drovik::server;

namespace {

std::map<std::string, int64_t> coins_by_kind(const LedgerAudit& audit) {
  std::map<std::string, int64_t> out;
  for (const auto& k : audit.by_kind) out[k.kind] = k.coins;
  return out;
}

TEST(Ledger, EveryMovementIsRecordedWithItsBalance) {
  std::string error;
  auto storage = open_sqlite_storage(":memory:", error);
  ASSERT_TRUE(storage) << error;
  Clock clock;
  Lobby lobby(*storage, clock);
  auto id_of = [](const Reply& r) { return std::stoll(std::string(r.body.at("id").as_string())); };
  int64_t rich =
      id_of(drovik::server::testing::new_account(lobby, {{"name", "Rich"}, {"avatar", 1}}));
  int64_t poor =
      id_of(drovik::server::testing::new_account(lobby, {{"name", "Poor"}, {"avatar", 2}}));
  ASSERT_EQ(lobby.claim_login(rich).status, 200);
  // A round that takes almost everything from one and gives it to the other.
  std::vector<SeatSettlement> seats = {{rich, {}, "dv-rookie-1#1"}, {poor, {}, "dv-rookie-1#1"}};
  seats[0].stats.won = true;
  seats[0].stats.coins = STARTING_COINS - 1000;
  seats[1].stats.coins = -(STARTING_COINS - 1000);
  std::vector<SettledSeat> settled;
  ASSERT_TRUE(lobby.settle(seats, settled));
  // Rounds that move no coins still bring levels, whose rewards are coins too.
  for (int i = 0; i < 12; ++i) {
    std::vector<SeatSettlement> even = {{rich, {}, "mg-rookie-2#" + std::to_string(i)}};
    ASSERT_TRUE(lobby.settle(even, settled));
  }
  ASSERT_EQ(lobby.refill(poor).status, 200);

  auto audit = lobby.audit();
  ASSERT_TRUE(audit);
  EXPECT_TRUE(audit->mismatches.empty());
  EXPECT_EQ(audit->accounts, 2);
  EXPECT_EQ(audit->balances, audit->ledger);
  auto kinds = coins_by_kind(*audit);
  EXPECT_EQ(kinds["start"], 2 * STARTING_COINS);
  EXPECT_EQ(kinds["refill"], REFILL_AMOUNT);
  EXPECT_GT(kinds["login"], 0);
  EXPECT_EQ(kinds["round"], 0);  // what one lost the other won
  EXPECT_GT(kinds["level"], 0);
  int64_t total = 0;
  for (int64_t id : {rich, poor}) {
    total += lobby.me(id).body["profile"].as_object()["coins"].to_number<int64_t>();
  }
  EXPECT_EQ(total, audit->balances);
}

class OldDatabase : public ::testing::Test {
 protected:
  void SetUp() override {
    _path = fs::temp_directory_path() / ("drovik-ledger-" + std::to_string(getpid()) + ".db");
    fs::remove(_path);
  }
  void TearDown() override {
    fs::remove(_path);
    fs::remove(_path.string() + "-wal");
    fs::remove(_path.string() + "-shm");
  }
  fs::path _path;
};

// A file written by a server from before the ledger: the first schema, two accounts.
TEST_F(OldDatabase, GetsAnOpeningEntryPerAccountAndAuditsClean) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(_path.c_str(), &db), SQLITE_OK);
  std::string sql = std::string(schema_migrations()[0]) +
                    "INSERT INTO accounts VALUES (NULL, 'h', 'Old', 1, 12345, 3, 0, 9, 4, 500, -1, "
                    "0, 0, 0, -1, 0, 0);"
                    "INSERT INTO accounts VALUES (NULL, 'h', 'Older', 2, 777, 1, 0, 0, 0, 0, -1, "
                    "0, 0, 0, -1, 0, 0);"
                    "INSERT INTO transfer_codes VALUES ('ABCDEFGH', 1, 99999999999, 0);"
                    "PRAGMA user_version = 1;";
  ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(db);

  std::string error;
  auto storage = open_sqlite_storage(_path.string(), error);
  ASSERT_TRUE(storage) << error;
  std::optional<LedgerAudit> audit;
  storage->transaction([&] {
    audit = storage->audit_ledger();
    return true;
  });
  ASSERT_TRUE(audit);
  EXPECT_TRUE(audit->mismatches.empty());
  EXPECT_EQ(audit->balances, 12345 + 777);
  EXPECT_EQ(audit->entries, 2);
  EXPECT_EQ(coins_by_kind(*audit)["opening"], 12345 + 777);
  // Codes stored as issued are dropped: they cannot be checked against a hash.
  std::vector<TransferCode> codes;
  storage->transaction([&] {
    codes = storage->find_transfer_codes("ABCD");
    return true;
  });
  EXPECT_TRUE(codes.empty());
}

}  // namespace
