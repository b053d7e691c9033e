/*
 * Sorts a database name by its URI scheme and hands it to the matching engine; opening and
 * labelling share the one test.
 */
#include "server/db/open_storage.hpp"

#include "server/db/postgres_storage.hpp"
#include "server/db/sqlite_storage.hpp"

namespace drovik::server {

bool names_postgres(const std::string& db) {
  return db.starts_with("postgresql://") || db.starts_with("postgres://");
}

std::unique_ptr<Storage> open_storage(const std::string& db, std::string& error) {
  if (names_postgres(db)) return open_postgres_storage(db, error);
  return open_sqlite_storage(db, error);
}

std::string database_label(const std::string& db) {
  if (!names_postgres(db)) return db;
  const size_t scheme_end = db.find("://") + 3;
  std::string rest = db.substr(scheme_end);
  rest = rest.substr(0, rest.find('?'));
  // The user and password end at the last '@' before the path.
  const size_t path = rest.find('/');
  // Searching backwards from the path skips an '@' in the database name, and taking the last one
  // leaves no tail of a password that itself holds an '@'.
  const size_t at = rest.rfind('@', path == std::string::npos ? std::string::npos : path);
  if (at != std::string::npos) rest = rest.substr(at + 1);
  return db.substr(0, scheme_end) + rest;
}

}  // namespace drovik::server
