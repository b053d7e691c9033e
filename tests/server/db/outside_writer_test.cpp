// The SQLite storage shares its file with other connections (a second server, an operator's
// sqlite3): after one of them writes, this one reads the new rows and its own writes still commit.

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "server/db/sqlite_storage.hpp"

namespace fs = std::filesystem;
using namespace drovik::server;

namespace {

class OutsideWriter : public ::testing::Test {
 protected:
  void SetUp() override {
    _dir = fs::temp_directory_path() /
           ("drovik-db-" + std::to_string(getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(_dir);
    fs::create_directories(_dir);
    std::string error;
    _storage = open_sqlite_storage((_dir / "server.db").string(), error);
    ASSERT_TRUE(_storage) << error;
    ASSERT_EQ(sqlite3_open((_dir / "server.db").c_str(), &_other), SQLITE_OK);
    sqlite3_busy_timeout(_other, 5000);
  }
  void TearDown() override {
    sqlite3_close(_other);
    _storage.reset();
    fs::remove_all(_dir);
  }

  // Runs one statement on the second connection.
  void outside(const std::string& sql) {
    char* message = nullptr;
    int rc = sqlite3_exec(_other, sql.c_str(), nullptr, nullptr, &message);
    std::string text = message ? message : "";
    sqlite3_free(message);
    ASSERT_EQ(rc, SQLITE_OK) << text;
  }

  TxOutcome in_tx(const std::function<bool()>& work) { return _storage->transaction(work); }

  int64_t new_account() {
    AccountRecord a;
    a.token_hash = "ab";
    a.name = "Reader";
    a.coins = 1000;
    std::optional<int64_t> id;
    EXPECT_EQ(in_tx([&] {
                id = _storage->insert_account(a);
                return id.has_value();
              }),
              TxOutcome::committed);
    return id.value_or(0);
  }

  fs::path _dir;
  std::unique_ptr<Storage> _storage;
  sqlite3* _other = nullptr;
};

// Every single-row lookup, followed by an outside write, a fresh read and a write of our own.
TEST_F(OutsideWriter, EveryLookupLeavesNoSnapshotBehind) {
  int64_t id = new_account();
  ASSERT_GT(id, 0);
  const std::vector<std::pair<const char*, std::function<void()>>> lookups = {
      {"load_account", [&] { _storage->load_account(id); }},
      {"weekly_score", [&] { _storage->weekly_score(id, 7); }},
      {"count_weekly_above", [&] { _storage->count_weekly_above(7, 0); }},
      {"count_coins_above", [&] { _storage->count_coins_above(0); }},
      {"find_transfer_codes", [&] { _storage->find_transfer_codes("ACDE"); }},
      {"top_coins", [&] { _storage->top_coins(1); }},
      {"load_quests", [&] { _storage->load_quests(id, "d1"); }},
  };
  int64_t expected = 1000;
  // Not a structured binding: Clang 14 cannot capture one in the lambdas below.
  for (const auto& entry : lookups) {
    const std::function<void()>& lookup = entry.second;
    SCOPED_TRACE(entry.first);
    ASSERT_EQ(in_tx([&] {
                lookup();
                return true;
              }),
              TxOutcome::committed);
    expected += 7;
    outside("UPDATE accounts SET name = 'Outside', coins = " + std::to_string(expected) +
            " WHERE id = " + std::to_string(id));
    std::optional<AccountRecord> seen;
    ASSERT_EQ(in_tx([&] {
                seen = _storage->load_account(id);
                return seen.has_value();
              }),
              TxOutcome::committed);
    EXPECT_EQ(seen->coins, expected);
    EXPECT_EQ(seen->name, "Outside");
    seen->name = "Ours";
    EXPECT_EQ(in_tx([&] { return _storage->save_account(*seen); }), TxOutcome::committed);
  }
}

}  // namespace
