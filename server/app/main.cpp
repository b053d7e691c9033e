// drovik-server: the game server the client talks to. Logs go to standard error; the line
// "listening on ADDRESS:PORT" tells that it is ready. With --audit it checks the coin ledger of
// the database instead and exits.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "server/app/audit.hpp"
#include "server/app/cards_path.hpp"
#include "server/app/config_file.hpp"
#include "server/app/options.hpp"
#include "server/db/open_storage.hpp"
#include "server/lobby/log.hpp"
#include "server/rules/round_log.hpp"

using namespace drovik::server;

// Turns the command line into a ServerConfig, then either audits the database or creates the
// server and runs it until it stops. Defaults that depend on the machine are set before
// load_options, so that the options can replace them. The exit code is 0 after a normal end, 1
// when the server cannot be created and 2 for bad options; an audit returns its own code.
int main(int argc, char** argv) {
  ServerConfig config;
  // Emptied so that "no --db given" can be told from the struct's default of ":memory:".
  config.db = "";
  config.cards_file = default_cards_file(DROVIK_CARDS_FILE);
  config.handle_signals = true;
  const std::vector<std::string> args(argv + 1, argv + argc);
  // As with --help, nothing else on the line matters.
  for (const std::string& arg : args) {
    if (arg == "--version") {
      std::cout << "drovik-server " << DROVIK_VERSION << " (rules version "
                << drovik::rules::RULES_VERSION << ")\n";
      return 0;
    }
  }
  bool help = false;
  std::string problem = load_options(args, config, help);
  // Looked at before the problem: "--help --bad" prints the usage and succeeds, while "--bad
  // --help" stops at the first argument and fails.
  if (help) {
    std::cout << usage();
    return 0;
  }
  if (!problem.empty()) {
    std::cerr << "drovik-server: " << problem << "\n" << usage();
    return 2;
  }
  if (config.db.empty()) {
    config.db = default_db_path();
    std::error_code ec;
    // The folder is made for the default path alone; a path given with --db must have its own. The
    // error code keeps a failure here from throwing.
    std::filesystem::create_directories(std::filesystem::path(config.db).parent_path(), ec);
  }
  // Comes before Server::create, so an audit binds no port.
  if (config.audit) return audit_database(config.db, std::cout);
  std::string error;
  auto server = Server::create(config, error);
  if (!server) {
    log_line("drovik-server: " + error);
    return 1;
  }
  if (config.deal_seed) {
    log_line("drovik-server: warning: every deal follows --deal-seed=" +
             std::to_string(*config.deal_seed) + "; for tests only, never for real play");
  }
  if (config.timing.wait_for_players) {
    log_line(
        "drovik-server: warning: --wait-for-players: no clock moves a round on for a human; "
        "for scripted runs and tests only");
  }
  log_line("drovik-server: database " + database_label(config.db));
  log_line("drovik-server: cards " + config.cards_file);
  if (!config.web_dir.empty()) log_line("drovik-server: web client " + config.web_dir);
  if (server->metrics_port() != 0) {
    log_line("drovik-server: metrics on " + config.metrics_bind + ":" +
             std::to_string(server->metrics_port()));
  }
  if (!config.access_log) log_line("drovik-server: no access log");
  // The port is asked of the server, since a configured 0 means that it picked a free one.
  log_line("drovik-server listening on " + config.bind + ":" + std::to_string(server->port()));
  server->run();
  log_line("drovik-server: stopped");
  return 0;
}
