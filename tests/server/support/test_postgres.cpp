/*
 * Gives each test a database of its own on a PostgreSQL cluster shared by the whole process. The
 * first use looks for a running cluster through a URI file and otherwise starts one; the answer is
 * kept for later calls. Creating and dropping databases both go through a short-lived connection
 * to that cluster's base URI.
 */
#include "tests/server/support/test_postgres.hpp"

#include <libpq-fe.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace drovik::server::testing {

namespace {

// A missing or empty file gives an empty string, which callers treat as no cluster.
std::string read_uri(const fs::path& dir) {
  std::ifstream in(dir / "uri");
  std::string uri;
  std::getline(in, uri);
  return uri;
}

bool answers(const std::string& uri) {
  return PQping(uri.c_str()) == PQPING_OK;
}

// A cluster this program started itself, stopped when the program ends.
class OwnCluster {
 public:
  OwnCluster() : _dir(fs::temp_directory_path() / ("drovik-pg-" + std::to_string(getpid()))) {
    std::string command = std::string(DROVIK_THROWAWAY_POSTGRES) + " start '" + _dir.string() +
                          "' >'" + _dir.string() + ".log' 2>&1";
    // On a failed start _uri stays empty, and that reaches TestDatabase as its error case.
    if (std::system(command.c_str()) == 0) _uri = read_uri(_dir);
  }
  ~OwnCluster() {
    std::string command = std::string(DROVIK_THROWAWAY_POSTGRES) + " stop '" + _dir.string() + "'";
    [[maybe_unused]] int status = std::system(command.c_str());
    fs::remove(_dir.string() + ".log");
  }
  const std::string& uri() const { return _uri; }

 private:
  fs::path _dir;
  std::string _uri;
};

// The "postgres" database of the run's cluster, empty when none could be had.
const std::string& cluster_uri() {
  // The static initialiser runs once, even with several threads, so a failed start is not tried
  // again.
  static const std::string uri = [] {
    const char* chosen = std::getenv("DROVIK_TEST_POSTGRES_DIR");
    std::string shared = read_uri(chosen && *chosen ? chosen : DROVIK_TEST_POSTGRES_DIR);
    // A URI file can outlive its cluster, so the server must also answer a ping.
    if (!shared.empty() && answers(shared)) return shared;
    static OwnCluster own;
    return own.uri();
  }();
  return uri;
}

bool admin(const std::string& sql, std::string& error) {
  PGconn* conn = PQconnectdb(cluster_uri().c_str());
  bool ok = PQstatus(conn) == CONNECTION_OK;
  if (ok) {
    PGresult* result = PQexec(conn, sql.c_str());
    ok = PQresultStatus(result) == PGRES_COMMAND_OK;
    PQclear(result);
  }
  // The message belongs to the connection, so it is copied before PQfinish frees it.
  if (!ok) error = PQerrorMessage(conn);
  PQfinish(conn);
  return ok;
}

}  // namespace

TestDatabase::TestDatabase() {
  static std::atomic<int> next{0};
  if (cluster_uri().empty()) {
    _error = "no throwaway PostgreSQL (see the log of tests/server/support/throwaway-postgres)";
    return;
  }
  // The pid separates test processes sharing a cluster, the counter the databases within one:
  // t4711_0, then t4711_1.
  _name = "t" + std::to_string(getpid()) + "_" + std::to_string(next++);
  if (!admin("CREATE DATABASE " + _name, _error)) return;
  const std::string& base = cluster_uri();
  // Swaps the database after the last slash: ".../postgres" becomes ".../t4711_0". _uri is set
  // only after the creation succeeded, so the destructor can take an empty one as nothing to drop.
  _uri = base.substr(0, base.rfind('/') + 1) + _name;
}

TestDatabase::~TestDatabase() {
  if (_uri.empty()) return;
  std::string ignored;
  // FORCE ends sessions still connected to the database, which would otherwise make the drop fail.
  admin("DROP DATABASE " + _name + " WITH (FORCE)", ignored);
}

}  // namespace drovik::server::testing
