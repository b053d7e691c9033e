/*
 * Wraps libpq so that results free themselves and a session can be rebuilt after its connection
 * breaks. A session keeps the text of what it prepares, and a statement's number is its index in
 * that list, which also gives its name on the server. Failures come back as a false or null result
 * with an error text, or as a PgResult whose ok() is false.
 */
#include "server/db/postgres_session.hpp"

#include <libpq-fe.h>

#include <cstdlib>

namespace drovik::server {

namespace {

std::string connection_error(PGconn* conn) {
  // libpq gives a null connection only when it cannot allocate one, so there is no message to ask
  // for.
  std::string text = conn ? PQerrorMessage(conn) : "out of memory";
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
  return text;
}

// Every session waits at most 5 s for a row another session holds, so that a stuck peer cannot
// hold a storage thread for good. A lock timeout the operator set (in the URI's options, for the
// role or for the database) is kept.
constexpr const char* SESSION_SETUP =
    "SELECT set_config('lock_timeout', '5s', false) WHERE current_setting('lock_timeout') = '0'; "
    "SET client_min_messages = warning";

}  // namespace

PgResult::PgResult(PGresult* result) : _result(result) {}
PgResult::~PgResult() {
  PQclear(_result);
}
PgResult::PgResult(PgResult&& other) noexcept : _result(other._result) {
  // The source must let go of the result, or both destructors would clear it; PQclear ignores
  // null.
  other._result = nullptr;
}

bool PgResult::ok() const {
  if (!_result) return false;
  auto status = PQresultStatus(_result);
  return status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
}

int PgResult::rows() const {
  // A failed result counts as having no rows, so a caller that tests for one row has tested for
  // success too.
  return ok() ? PQntuples(_result) : 0;
}

int64_t PgResult::affected() const {
  return ok() ? std::strtoll(PQcmdTuples(_result), nullptr, 10) : 0;
}

int64_t PgResult::int_at(int row, int column) const {
  return std::strtoll(PQgetvalue(_result, row, column), nullptr, 10);
}

std::string PgResult::text_at(int row, int column) const {
  return std::string(PQgetvalue(_result, row, column),
                     static_cast<size_t>(PQgetlength(_result, row, column)));
}

std::string PgResult::error_code() const {
  if (ok()) return "";
  const char* code = _result ? PQresultErrorField(_result, PG_DIAG_SQLSTATE) : nullptr;
  // Without a result or a SQLSTATE the failure came from the connection, not the server, so it is
  // reported as 08006, connection failure.
  return code ? code : "08006";
}

PgSession::PgSession(PGconn* conn) : _conn(conn) {}

PgSession::~PgSession() {
  PQfinish(_conn);
}

std::unique_ptr<PgSession> PgSession::connect(const std::string& conninfo, std::string& error) {
  PGconn* conn = PQconnectdb(conninfo.c_str());
  if (!conn || PQstatus(conn) != CONNECTION_OK) {
    error = connection_error(conn);
    // libpq allocates the object even when connecting fails, so it must be finished here too,
    // after its message is read.
    PQfinish(conn);
    return nullptr;
  }
  std::unique_ptr<PgSession> session(new PgSession(conn));
  if (!session->exec(SESSION_SETUP, error)) return nullptr;
  return session;
}

bool PgSession::exec(std::string_view sql, std::string& error) {
  PgResult result(PQexec(_conn, std::string(sql).c_str()));
  if (result.ok()) return true;
  error = connection_error(_conn);
  return false;
}

int PgSession::prepare(std::string sql, std::string& error) {
  _statements.push_back(std::move(sql));
  int statement = static_cast<int>(_statements.size()) - 1;
  return prepare_on_connection(statement, error) ? statement : -1;
}

bool PgSession::prepare_on_connection(int statement, std::string& error) {
  std::string name = "s" + std::to_string(statement);
  PgResult result(PQprepare(_conn, name.c_str(),
                            _statements[static_cast<size_t>(statement)].c_str(), 0, nullptr));
  if (result.ok()) return true;
  error = connection_error(_conn);
  return false;
}

PgResult PgSession::run(int statement, const std::vector<std::string>& params) {
  std::vector<const char*> values;
  values.reserve(params.size());
  // The pointers borrow from `params`, which outlives the call. Values go as text, and each ends
  // at its first zero byte.
  for (const std::string& p : params) values.push_back(p.c_str());
  std::string name = "s" + std::to_string(statement);
  return PgResult(PQexecPrepared(_conn, name.c_str(), static_cast<int>(values.size()),
                                 values.data(), nullptr, nullptr, 0));
}

bool PgSession::broken() const {
  return PQstatus(_conn) != CONNECTION_OK;
}

bool PgSession::reconnect(std::string& error) {
  // The reset starts a new server session, which has lost both the settings and the prepared
  // statements.
  PQreset(_conn);
  if (broken()) {
    error = connection_error(_conn);
    return false;
  }
  if (!exec(SESSION_SETUP, error)) return false;
  // Preparing in index order under the same names keeps the numbers callers already hold valid.
  for (int s = 0; s < static_cast<int>(_statements.size()); ++s) {
    if (!prepare_on_connection(s, error)) return false;
  }
  return true;
}

}  // namespace drovik::server
