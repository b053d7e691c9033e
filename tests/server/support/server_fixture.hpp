#pragma once
// A server running in-process on a free loopback port, on its own thread, stopped when the
// fixture goes. Tests move its lobby clock to see other days.

#include <memory>
#include <string>
#include <thread>

#include "server/api/server.hpp"
#include "tests/server/support/net_client.hpp"

namespace drovik::server::testing {

// Fast timings: bots pause a few milliseconds, countdowns are short.
ServerConfig fast_config();

// The card catalogue of the source tree.
std::string cards_file();

class RunningServer {
 public:
  explicit RunningServer(ServerConfig config = fast_config());
  ~RunningServer();

  uint16_t port() const { return _port; }
  // Where /metrics is served (with `metrics_bind` set), else 0.
  uint16_t metrics_port() const { return _server ? _server->metrics_port() : 0; }
  Clock& clock() { return _server->clock(); }
  // Held while a test's players connect: see TableClock.
  TableClock& table_clock() const { return _server->table_clock(); }

  HttpResult call(const std::string& method, const std::string& target,
                  const std::string& body = "", const std::string& x_player = "") const {
    return http_call(_port, method, target, body, x_player);
  }
  // A new account; its "x-player" value.
  std::string new_player(const std::string& name = "Tester") const;

 private:
  std::unique_ptr<Server> _server;
  std::thread _thread;
  uint16_t _port = 0;
};

}  // namespace drovik::server::testing
