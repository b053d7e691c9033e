#pragma once
// A connection of a test's own to its PostgreSQL database, beside the server's: to hold a lock
// the server then waits on, and to see that it waits.

#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

namespace drovik::server::testing {

class OutsidePostgres {
 public:
  explicit OutsidePostgres(const std::string& uri) : _conn(PQconnectdb(uri.c_str())) {}
  ~OutsidePostgres() { PQfinish(_conn); }
  OutsidePostgres(const OutsidePostgres&) = delete;
  OutsidePostgres& operator=(const OutsidePostgres&) = delete;

  bool ok() const { return PQstatus(_conn) == CONNECTION_OK; }
  // Runs `sql`; its first value, or "" when it has none. A failure fails the test.
  std::string run(const std::string& sql) {
    PGresult* r = PQexec(_conn, sql.c_str());
    const auto status = PQresultStatus(r);
    EXPECT_TRUE(status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK)
        << sql << ": " << PQerrorMessage(_conn);
    std::string value = PQntuples(r) > 0 ? PQgetvalue(r, 0, 0) : "";
    PQclear(r);
    return value;
  }
  // Sessions of this database that wait for a lock now.
  int waiting_on_locks() {
    return std::stoi(
        run("SELECT count(*) FROM pg_stat_activity WHERE wait_event_type = 'Lock' AND datname = "
            "current_database()"));
  }

 private:
  PGconn* _conn;
};

// `uri` with a lock timeout of its own for the server's sessions: a test that holds a lock while
// it takes several steps must not depend on how fast the machine takes them.
inline std::string with_lock_timeout(const std::string& uri, const std::string& timeout) {
  return uri + "?options=-c%20lock_timeout%3D" + timeout;
}

// Asks `done` again and again until it holds; false after a minute, which only a broken server
// takes.
inline bool eventually(const std::function<bool()>& done) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (std::chrono::steady_clock::now() < until) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return false;
}

}  // namespace drovik::server::testing
