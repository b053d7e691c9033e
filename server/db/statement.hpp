#pragma once
// A prepared SQLite statement, and one use of it. Every query of the server goes through these:
// parameters are bound by position, so outside text never becomes SQL, and a use resets its
// statement when it ends, so no read is left open to pin an old snapshot of the database into
// the next transaction.

#include <cstdint>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace drovik::server {

class Query;

class Statement {
 public:
  Statement(sqlite3* db, std::string_view sql);
  ~Statement();
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  bool valid() const { return _stmt != nullptr; }

  // Begins a use with no bindings; the use ends (and resets the statement) when it goes out of
  // scope, so hold it in a local: `auto q = statement.start(); q.bind(id);`.
  [[nodiscard]] Query start();

 private:
  sqlite3_stmt* _stmt = nullptr;
};

class Query {
 public:
  explicit Query(sqlite3_stmt* stmt);
  ~Query();
  Query(const Query&) = delete;
  Query& operator=(const Query&) = delete;

  Query& bind(int64_t value);
  Query& bind(std::string_view value);

  // Advances to the next row: true while a row is there. `failed()` tells an error from the end.
  bool step();
  // Runs a statement that returns no rows; true on success.
  bool run();
  bool failed() const { return _failed; }

  int64_t int_at(int column) const;
  std::string text_at(int column) const;

 private:
  sqlite3_stmt* _stmt;
  int _next = 1;
  bool _failed = false;
};

}  // namespace drovik::server
