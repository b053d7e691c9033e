/*
 * Plans, starts and locates a server process on this machine. The plan settles the program,
 * database and log paths; starting launches the program with its output going to the log. The
 * system picks the port, so the address is learned by reading that log afterwards, which means
 * start() has to come before address().
 */
#include "client/services/own_server.hpp"

#include <unistd.h>

#include <cstddef>
#include <filesystem>
#include <fstream>

#include "client/services/net_address.hpp"
#include "platform/core/paths.hpp"

#ifndef DROVIK_BUILT_SERVER
#define DROVIK_BUILT_SERVER ""
#endif

namespace drovik {
namespace {

// The server announces itself in one line of its log; nothing longer is read.
constexpr std::size_t LOG_READ_LIMIT = 64 * 1024;
constexpr std::string_view LISTENING = "listening on ";

}  // namespace

OwnServerPlan OwnServerPlan::for_this_user() {
  OwnServerPlan plan;
  plan.built_in = std::string(DEFAULT_BASE);
  const std::string beside =
      (std::filesystem::path(core::program_dir()) / "drovik-server").string();
  // A file that exists but is not executable by this user counts as absent, and the build's path
  // is taken instead.
  plan.program = ::access(beside.c_str(), X_OK) == 0 ? beside : std::string(DROVIK_BUILT_SERVER);
  const std::filesystem::path data(core::user_data_dir());
  plan.database = (data / "drovik-server.db").string();
  plan.log = (data / "drovik-server.log").string();
  return plan;
}

bool OwnServer::start(const OwnServerPlan& plan, std::string& error) {
  if (plan.program.empty()) {
    error = "no drovik-server beside the game";
    return false;
  }
  _log = plan.log;
  // Only this machine may reach it: it is the player's own.
  return _process.start(plan.program, {"--bind=127.0.0.1", "--port=0", "--db=" + plan.database},
                        plan.log, error);
}

// Opens the log afresh on each call, so a caller can ask repeatedly until the announcement has
// been written.
std::optional<std::string> OwnServer::address() {
  std::ifstream in(_log, std::ios::binary);
  std::string line;
  std::size_t read = 0;
  while (read < LOG_READ_LIMIT && std::getline(in, line)) {
    // The extra one stands for the newline that getline drops, so empty lines count towards the
    // limit too.
    read += line.size() + 1;
    const std::size_t at = line.find(LISTENING);
    if (at == std::string::npos) continue;
    // "... listening on 127.0.0.1:PORT"
    const std::string where = line.substr(at + LISTENING.size());
    const std::size_t colon = where.rfind(':');
    if (colon == std::string::npos) return std::nullopt;
    const std::string port = where.substr(colon + 1);
    if (port.empty() || port.find_first_not_of("0123456789") != std::string::npos) {
      return std::nullopt;
    }
    return "http://127.0.0.1:" + port;
  }
  return std::nullopt;
}

}  // namespace drovik
