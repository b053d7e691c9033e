#pragma once
// A prepared SQLite statement that binds parameters by position and reads columns of the current
// row. Every query of the server goes through one of these, so outside text never becomes SQL.

#include <cstdint>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace drovik::server {

class Statement {
 public:
  Statement(sqlite3* db, std::string_view sql);
  ~Statement();
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  bool valid() const { return _stmt != nullptr; }

  // Clears earlier bindings and results; call before every use.
  Statement& start();
  Statement& bind(int64_t value);
  Statement& bind(std::string_view value);

  // Advances to the next row: true while a row is there. `failed()` tells an error from the end.
  bool step();
  // Runs a statement that returns no rows; true on success.
  bool run();
  bool failed() const { return _failed; }

  int64_t int_at(int column) const;
  std::string text_at(int column) const;

 private:
  sqlite3_stmt* _stmt = nullptr;
  int _next = 1;
  bool _failed = false;
};

}  // namespace drovik::server
