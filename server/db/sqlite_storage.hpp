#pragma once
// The SQLite form of Storage: one connection in WAL mode, the schema brought up to date by
// numbered migrations when the file opens, and one prepared statement per operation.

#include <memory>
#include <string>

#include "server/db/storage.hpp"

namespace drovik::server {

class SqliteStorage;

// Opens (creating when needed) the database at `path`; ":memory:" keeps it in memory. On failure
// returns null and fills `error`.
std::unique_ptr<Storage> open_sqlite_storage(const std::string& path, std::string& error);

// The schema version a fully migrated database carries.
int sqlite_schema_version();

}  // namespace drovik::server
