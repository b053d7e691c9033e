#pragma once
// One libpq connection and the statements prepared on it. Parameters travel apart from the SQL
// text (PQexecPrepared), so outside text never becomes SQL. When the connection breaks, the next
// `reconnect()` opens it again and prepares every statement anew.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct pg_conn;
struct pg_result;

namespace drovik::server {

class PgResult {
 public:
  explicit PgResult(pg_result* result);
  ~PgResult();
  PgResult(PgResult&& other) noexcept;
  PgResult& operator=(PgResult&&) = delete;
  PgResult(const PgResult&) = delete;
  PgResult& operator=(const PgResult&) = delete;

  bool ok() const;
  int rows() const;
  // The rows a data-changing statement touched.
  int64_t affected() const;
  int64_t int_at(int row, int column) const;
  std::string text_at(int row, int column) const;
  // The five-character SQLSTATE of a failure, empty on success.
  std::string error_code() const;

 private:
  pg_result* _result;
};

class PgSession {
 public:
  // Connects with the libpq connection string `conninfo`; null with `error` filled on failure.
  // The error never holds the connection string (it may hold a password).
  static std::unique_ptr<PgSession> connect(const std::string& conninfo, std::string& error);
  ~PgSession();
  PgSession(const PgSession&) = delete;
  PgSession& operator=(const PgSession&) = delete;

  // Runs SQL text without parameters (one or more statements).
  bool exec(std::string_view sql, std::string& error);
  // Prepares a statement for the life of the session; answers its number for `run`.
  int prepare(std::string sql, std::string& error);
  PgResult run(int statement, const std::vector<std::string>& params);

  bool broken() const;
  // Opens the connection again after it broke, with every statement prepared again.
  bool reconnect(std::string& error);

 private:
  PgSession(pg_conn* conn);
  bool prepare_on_connection(int statement, std::string& error);

  pg_conn* _conn;
  std::vector<std::string> _statements;
};

}  // namespace drovik::server
