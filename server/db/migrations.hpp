#pragma once
// The schema's history: migration i brings a database from version i to version i + 1. Append
// new steps; never change one that has shipped. Each database engine has its own text of every
// step, with the same numbers, so that both hold the same tables and columns at each version.

#include <span>
#include <string_view>

namespace drovik::server {

// The SQLite text of each step.
std::span<const std::string_view> schema_migrations();
// The PostgreSQL text of each step.
std::span<const std::string_view> postgres_migrations();

}  // namespace drovik::server
