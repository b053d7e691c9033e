#pragma once
// The one place that chooses the database engine from the server's --db value: a PostgreSQL
// connection URI ("postgresql://..." or "postgres://...") opens PostgreSQL, anything else is a
// SQLite file (or ":memory:").

#include <memory>
#include <string>

#include "server/db/storage.hpp"

namespace drovik::server {

bool names_postgres(const std::string& db);

// Opens and migrates the database `db` names; null with `error` filled on failure.
std::unique_ptr<Storage> open_storage(const std::string& db, std::string& error);

// `db` as logs and messages may show it: a connection URI loses its user, password and
// parameters ("postgresql://host:port/name"), a file name stays as it is.
std::string database_label(const std::string& db);

}  // namespace drovik::server
