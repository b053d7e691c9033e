#pragma once
// The schema's history: migration i brings a database from version i to version i + 1. Append
// new steps; never change one that has shipped.

#include <span>
#include <string_view>

namespace drovik::server {

std::span<const std::string_view> schema_migrations();

}  // namespace drovik::server
