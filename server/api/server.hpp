#pragma once
// The drovik-server process core: storage, lobby, tables and the HTTP + WebSocket listener on one
// event loop. Tests run it in-process on port 0; the executable wraps it with its options.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "server/lobby/clock.hpp"
#include "server/lobby/lobby.hpp"
#include "server/table/timing.hpp"

namespace drovik::server {

struct ServerConfig {
  std::string bind = "127.0.0.1";
  uint16_t port = 8787;  // 0 picks a free port
  std::string db = ":memory:";
  std::string cards_file;  // the card catalogue
  TableTiming timing;
  int64_t clock_offset = 0;  // seconds added to the lobby's wall clock
  LobbyLimits limits;
  // Fixes every table's deals (and bots) to one seed, so that tests can choose a position;
  // unset, the tables are seeded at random. Never set for real play.
  std::optional<uint64_t> deal_seed;
  bool strong_practice = false;  // the practice table seats the strong bot (load measurements)
  bool handle_signals = false;   // SIGINT and SIGTERM stop the loop
};

class Server {
 public:
  // Opens the database, loads the cards and binds the port; null with `error` filled on failure.
  static std::unique_ptr<Server> create(const ServerConfig& config, std::string& error);
  virtual ~Server() = default;

  virtual uint16_t port() const = 0;
  // Serves until stop() or a signal; unfinished rounds are then dropped without moving coins.
  virtual void run() = 0;
  // Safe from any thread.
  virtual void stop() = 0;
  virtual Clock& clock() = 0;
};

}  // namespace drovik::server
