#pragma once
// The options of drovik-server from a configuration file and the command line. The file holds
// one "name = value" a line, with the long options' names ("port = 8787", "no-rate-limit =
// true"); blank lines and lines starting with "#" are skipped. The file is read first, so that
// the command line wins.

#include <string>
#include <vector>

#include "server/api/server.hpp"

namespace drovik::server {

// Fills `config` from "--config=FILE" (when given) and then the other arguments. Returns "" or
// what was wrong; a bad line of the file is named as "FILE:LINE: reason".
std::string load_options(const std::vector<std::string>& args, ServerConfig& config, bool& help);

}  // namespace drovik::server
