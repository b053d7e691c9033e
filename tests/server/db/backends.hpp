#pragma once
// The storage tests run once per database engine: SQLite in a file of the test's own, and a
// fresh database on the run's throwaway PostgreSQL.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "server/db/open_storage.hpp"
#include "tests/server/support/test_postgres.hpp"

namespace drovik::server::testing {

enum class Engine { sqlite, postgresql };

inline std::string engine_name(const ::testing::TestParamInfo<Engine>& info) {
  return info.param == Engine::sqlite ? "SQLite" : "PostgreSQL";
}

// One test's database: `db()` is what the server's --db would say; `open()` gives one more
// connection to it.
class TestStore {
 public:
  explicit TestStore(Engine engine) {
    if (engine == Engine::postgresql) {
      _postgres = std::make_unique<TestDatabase>();
      _db = _postgres->uri();
      _error = _postgres->error();
      return;
    }
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(test->test_suite_name()) + "." + test->name();
    for (char& c : name) {
      if (c == '/') c = '_';
    }
    _dir = std::filesystem::temp_directory_path() /
           ("drovik-store-" + std::to_string(getpid()) + "-" + name);
    std::filesystem::remove_all(_dir);
    std::filesystem::create_directories(_dir);
    _db = (_dir / "server.db").string();
  }
  ~TestStore() {
    if (!_dir.empty()) std::filesystem::remove_all(_dir);
  }
  TestStore(const TestStore&) = delete;
  TestStore& operator=(const TestStore&) = delete;

  const std::string& db() const { return _db; }
  // Why there is no database, when `db()` is empty.
  const std::string& error() const { return _error; }

  std::unique_ptr<Storage> open() {
    std::string error;
    auto storage = open_storage(_db, error);
    EXPECT_TRUE(storage) << error;
    return storage;
  }

 private:
  std::unique_ptr<TestDatabase> _postgres;
  std::filesystem::path _dir;
  std::string _db;
  std::string _error;
};

// A fixture run once per engine, its database open in `_storage`; `_store` opens more
// connections to it.
class OnEachEngine : public ::testing::TestWithParam<Engine> {
 protected:
  void SetUp() override {
    _store = std::make_unique<TestStore>(GetParam());
    ASSERT_FALSE(_store->db().empty()) << _store->error();
    _storage = _store->open();
    ASSERT_TRUE(_storage);
  }

  std::unique_ptr<TestStore> _store;
  std::unique_ptr<Storage> _storage;
};

}  // namespace drovik::server::testing
