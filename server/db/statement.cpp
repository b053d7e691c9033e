/*
 * Wraps prepared SQLite statements: a Statement owns the compiled handle, and a Query borrows it
 * for one round of binding, stepping and reading. Queries from one Statement share that handle, so
 * they must neither overlap nor outlive it.
 */
#include "server/db/statement.hpp"

#include <sqlite3.h>

namespace drovik::server {

Statement::Statement(sqlite3* db, std::string_view sql) {
  if (sqlite3_prepare_v3(db, sql.data(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT,
                         &_stmt, nullptr) != SQLITE_OK) {
    _stmt = nullptr;
  }
}

Statement::~Statement() {
  sqlite3_finalize(_stmt);
}

Query Statement::start() {
  return Query(_stmt);
}

Query::Query(sqlite3_stmt* stmt) : _stmt(stmt) {
  sqlite3_reset(_stmt);
  // A reset keeps the old parameter values, so they are cleared separately.
  sqlite3_clear_bindings(_stmt);
  _failed = _stmt == nullptr;
}

Query::~Query() {
  // A statement left on a row keeps its read transaction open past COMMIT.
  sqlite3_reset(_stmt);
}

Query& Query::bind(int64_t value) {
  // Positions count up from 1 in call order; a failed bind makes step() refuse to execute.
  if (sqlite3_bind_int64(_stmt, _next++, value) != SQLITE_OK) _failed = true;
  return *this;
}

Query& Query::bind(std::string_view value) {
  // SQLITE_TRANSIENT makes SQLite copy the bytes, so the caller's buffer may go away after this
  // call.
  if (sqlite3_bind_text(_stmt, _next++, value.data(), static_cast<int>(value.size()),
                        SQLITE_TRANSIENT) != SQLITE_OK) {
    _failed = true;
  }
  return *this;
}

bool Query::step() {
  if (_failed) return false;
  int rc = sqlite3_step(_stmt);
  if (rc == SQLITE_ROW) return true;
  if (rc != SQLITE_DONE) _failed = true;
  return false;
}

bool Query::run() {
  step();
  return !_failed;
}

int64_t Query::int_at(int column) const {
  return sqlite3_column_int64(_stmt, column);
}

std::string Query::text_at(int column) const {
  const unsigned char* text = sqlite3_column_text(_stmt, column);
  // Read after the text, because fetching it may convert the value and change its byte count.
  int size = sqlite3_column_bytes(_stmt, column);
  return text ? std::string(reinterpret_cast<const char*>(text), static_cast<size_t>(size))
              : std::string();
}

}  // namespace drovik::server
