#pragma once
// The PostgreSQL form of Storage, for several servers over one database: one libpq session per
// server, the schema brought up to date under an advisory lock when it opens (so two servers
// starting together migrate once), and every transaction that changes an account locking it
// first (lock_account), so that two servers can never pay the same reward twice or lose a
// settlement.

#include <memory>
#include <string>

#include "server/db/storage.hpp"

namespace drovik::server {

// Opens the database named by the libpq connection string or URI `conninfo`
// ("postgresql://user@host:port/name"). On failure returns null and fills `error`, which never
// repeats the connection string.
std::unique_ptr<Storage> open_postgres_storage(const std::string& conninfo, std::string& error);

}  // namespace drovik::server
