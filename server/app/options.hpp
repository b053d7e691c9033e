#pragma once
// The command line of drovik-server.

#include <string>
#include <vector>

#include "server/api/server.hpp"

namespace drovik::server {

// Fills `config` from the arguments (after the program name). Returns "" or what was wrong;
// `help` is set when the usage was asked for.
std::string parse_options(const std::vector<std::string>& args, ServerConfig& config, bool& help);

std::string usage();

// Options that take no value ("--no-rate-limit").
bool is_flag_option(const std::string& name);

// The default database file in the per-user data folder, created when missing.
std::string default_db_path();

}  // namespace drovik::server
