/*
 * Builds a server configuration for tests and runs one server inside the test process. The
 * constructor creates the server, reads its port and only then starts run() on a second thread;
 * the destructor undoes this in reverse.
 */
#include "tests/server/support/server_fixture.hpp"

#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <cstdlib>

namespace drovik::server::testing {

std::string cards_file() {
  const char* source = std::getenv("DROVIK_SOURCE_DIR");
  return std::string(source ? source : ".") + "/client/data/cards.json";
}

ServerConfig fast_config() {
  ServerConfig c;
  c.port = 0;
  c.db = ":memory:";
  c.cards_file = cards_file();
  c.timing.scale = 0.01;
  c.limits.accounts_per_window = 0;
  c.limits.slow_guesses = false;
  c.deal_seed = 12345;
  return c;
}

// When creation fails, _server stays null and _port 0, and no thread starts, which is why the
// destructor returns early.
RunningServer::RunningServer(ServerConfig config) {
  std::string error;
  _server = Server::create(config, error);
  if (!_server) {
    ADD_FAILURE() << "server did not start: " << error;
    return;
  }
  _port = _server->port();
  _thread = std::thread([this] { _server->run(); });
}

RunningServer::~RunningServer() {
  if (!_server) return;
  // join() waits for run() to return, so the stop must come first.
  _server->stop();
  _thread.join();
}

std::string RunningServer::new_player(const std::string& name) const {
  auto r = call("POST", "/api/player",
                boost::json::serialize(boost::json::object{{"name", name}, {"avatar", 1}}));
  if (r.status != 200) return "";
  return std::string(r.json["id"].as_string()) + ":" + std::string(r.json["token"].as_string());
}

}  // namespace drovik::server::testing
