#pragma once
// The drovik-server process core: storage, lobby, tables and the HTTP + WebSocket listener on one
// event loop. Tests run it in-process on port 0; the executable wraps it with its options.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "server/db/storage_pool.hpp"
#include "server/lobby/clock.hpp"
#include "server/lobby/lobby_guard.hpp"
#include "server/table/table_clock.hpp"
#include "server/table/timing.hpp"

namespace drovik::server {

// What one connection may cost: bounds on the sockets, their queues and their messages.
struct ConnectionLimits {
  size_t output_bytes = 1 << 20;  // a table socket's unsent messages; past it the socket is dropped
  double messages_per_second = 10;  // a table socket's messages after a burst ...
  int message_burst = 30;           // ... of this many
  int64_t hello_ms = 10000;         // an upgraded socket that has not said "hello" by then closes
  int per_address = 64;             // open connections per client address; 0: no cap
  int total = 0;  // open connections in all; 0: what the descriptor limit leaves room for
  // Proxies whose "X-Forwarded-For" names the client (their own sockets count only in the total).
  std::vector<std::string> trusted_proxies;
};

struct ServerConfig {
  std::string bind = "127.0.0.1";
  uint16_t port = 8787;  // 0 picks a free port
  std::string db = ":memory:";
  // Storage threads, one database connection each (PostgreSQL; SQLite always has one), and how
  // much storage work may wait for them.
  int storage_threads = 4;
  StorageQueueLimits storage_queue;
  std::string cards_file;  // the card catalogue
  TableTiming timing;
  int64_t clock_offset = 0;  // seconds added to the lobby's wall clock
  LobbyLimits limits;
  ConnectionLimits connections;
  // Fixes every table's deals (and bots) to one seed, so that tests can choose a position;
  // unset, the tables are seeded at random. Never set for real play.
  std::optional<uint64_t> deal_seed;
  bool strong_practice = false;  // the practice table seats the strong bot (load measurements)
  bool handle_signals = false;   // SIGINT and SIGTERM stop the loop
  bool audit = false;            // check the coin ledger and exit instead of serving
  std::string web_dir;           // the web client's built page, served at "/"; empty: none
  bool access_log = true;        // a line per request and per table connection
  std::string metrics_bind;      // where /metrics is served; empty: nowhere
  uint16_t metrics_port = 0;
  // On SIGTERM, the rounds in play may finish for this long while no new table opens.
  int grace_seconds = 0;
  // Names this server's tables ("NAME.ROOM-N") when several servers share one database, so
  // that a proxy can route a table's connection to the server that holds it; empty: "ROOM-N".
  std::string instance;
  // With an instance name: how often this server writes its heartbeat and open tables, and how
  // old another's last heartbeat may be before it counts as dead.
  int64_t heartbeat_ms = 2000;
  int64_t instance_timeout_ms = 10000;
};

class Server {
 public:
  // Opens the database, loads the cards and binds the port; null with `error` filled on failure.
  static std::unique_ptr<Server> create(const ServerConfig& config, std::string& error);
  virtual ~Server() = default;

  virtual uint16_t port() const = 0;
  // Where /metrics is served; 0 when it is not.
  virtual uint16_t metrics_port() const = 0;
  // Serves until stop() or a signal; unfinished rounds are then dropped without moving coins.
  virtual void run() = 0;
  // Safe from any thread.
  virtual void stop() = 0;
  virtual Clock& clock() = 0;
  virtual TableClock& table_clock() = 0;
};

}  // namespace drovik::server
