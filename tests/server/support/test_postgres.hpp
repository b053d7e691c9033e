#pragma once
// The throwaway PostgreSQL of a test run (tests/server/support/throwaway-postgres). Under ctest
// one cluster serves every test of the run: a ctest fixture starts it and leaves its URI in a
// known folder. A test program run by hand finds none there and starts its own on first use,
// stopped when the program ends. Each test takes a fresh, empty database of its own.

#include <string>

namespace drovik::server::testing {

class TestDatabase {
 public:
  // A new empty database on the run's cluster; `uri()` is empty and `error()` says why when
  // there is no cluster.
  TestDatabase();
  ~TestDatabase();
  TestDatabase(const TestDatabase&) = delete;
  TestDatabase& operator=(const TestDatabase&) = delete;

  const std::string& uri() const { return _uri; }
  const std::string& error() const { return _error; }

 private:
  std::string _name;
  std::string _uri;
  std::string _error;
};

}  // namespace drovik::server::testing
