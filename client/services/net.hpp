#pragma once

#include <boost/json.hpp>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/services/api_result.hpp"
#include "client/services/net_transport.hpp"
#include "client/services/own_server.hpp"
#include "platform/anim/task.hpp"
#include "platform/core/lifetime.hpp"
#include "platform/core/signal.hpp"

namespace drovik {

// The network service: the JSON HTTP API of the game server, and the one live link to the table
// the player sits at. Every call resolves on the UI thread, from the frame loop.
class Net {
 public:
  static constexpr double TIMEOUT_SECONDS = 12.0;
  static constexpr std::size_t MAX_TABLE_MESSAGE = 1u << 20;  // a full update with its events
  // How long a socket may take to open, in seconds of the clock: an unpaced client runs hundreds
  // of frames a second, so counting frames would cut a slow handshake short.
  static constexpr double OPEN_WAIT_SECONDS = 10.0;
  static constexpr int RECONNECT_ATTEMPTS = 8;

  // How long the built-in address has to answer before the game starts its own server, and how
  // long that server has to answer once started (real seconds).
  static constexpr double PROBE_SECONDS = 2.0;
  static constexpr double OWN_START_SECONDS = 15.0;

  // Resolves the base address from the default, the page origin, DROVIK_API and "--api=". With
  // a `plan` and no address named, the address is found while the game runs: the built-in one
  // if it answers, else the game's own server; calls wait until it is known. Without a
  // transport it talks through the platform's HTTP and WebSocket clients.
  explicit Net(std::unique_ptr<NetTransport> transport = nullptr,
               std::optional<OwnServerPlan> plan = std::nullopt);
  ~Net();
  Net(const Net&) = delete;
  Net& operator=(const Net&) = delete;

  // The server's base address, without a trailing "/" (the built-in one until it is known).
  const std::string& base() const { return _base; }
  // The address is settled: named, or found answering.
  bool base_known() const { return _base_known; }
  // The game talks to the server it started itself.
  bool on_own_server() const { return _on_own_server; }

  // The stored account ({id, token}) of the server talked to, or an empty object. The game's
  // own server keeps its account apart from every other's in the save file.
  boost::json::object account() const;
  // Before the address is known: an account of either kind is stored.
  bool has_account() const;
  // Drops the stored account of the server talked to (it no longer knows it); any other stays.
  void forget_account();

  // One request with a fresh request object; method is "GET", "POST" or "PATCH". Without a
  // payload the body is empty. An authenticated call carries "x-player" when an account exists.
  anim::Task<ApiResult> call_api(std::string method, std::string path,
                                 std::optional<boost::json::value> payload = std::nullopt,
                                 bool authenticated = true);
  // The text to show for a failed call.
  static std::string error_text(const ApiResult& result);

  // POST /api/player; stores the account and name when the reply holds an id.
  anim::Task<ApiResult> create_account(std::string name, int avatar);
  // GET /api/me; a success replaces the store's snapshot.
  anim::Task<ApiResult> refresh();
  // An authenticated POST; without a payload the body is "{}".
  anim::Task<ApiResult> post(std::string path, boost::json::value payload = boost::json::object());
  // GET /api/rooms, never with "x-player".
  anim::Task<ApiResult> rooms();
  // GET /api/leaderboard?board=<board>.
  anim::Task<ApiResult> leaderboard(std::string board);
  // PATCH /api/player; changes nothing locally.
  anim::Task<ApiResult> rename(std::string name, int avatar);
  // POST /api/transfer/claim; stores the moved account when the reply holds an id.
  anim::Task<ApiResult> claim_transfer(std::string code);

  // Asks for a table in the room and connects to it. "" when connected, else the text to show.
  anim::Task<std::string> join_room(std::string room);
  // The same with the whole body of the match call (a room, a private table, an invite code).
  anim::Task<std::string> join_table(boost::json::object match);
  // Sends one message if the link is open; otherwise it is dropped.
  void send(const boost::json::object& message);
  // Leaves the table (telling the server when the link is open) and closes the link quietly.
  void leave_table();
  // True while the player wants to be at the table (also while reconnecting).
  bool in_table() const { return _want_table; }
  // The app came back to the foreground: bring a wanted link back up if it is down.
  void resumed();

  // Every received message object, in order of arrival. A listener may take the message (move it
  // out); the listeners after it then see what it left.
  core::Signal<boost::json::object&> table_message;
  // "lost" when reconnecting gave up; "closed" when an open link closed while not wanted or
  // while a reconnection was already running.
  core::Signal<const std::string&> table_closed;

 private:
  anim::Task<void> _frame_loop();
  void _poll_table();
  void _drop_socket();
  // One connection attempt, tried once; superseded attempts report failure.
  anim::Task<bool> _connect();
  // The same, run as the service's own task and awaited from outside it.
  anim::Task<bool> _connect_detached();
  anim::Task<void> _report(std::function<void(bool)> done);
  void _start_reconnect();
  anim::Task<void> _reconnect(std::uint64_t generation);
  void _store_account(const boost::json::object& reply);
  // The save record's key of the account of the server talked to.
  const char* _account_key() const;

  // ---- finding the server (net_finder.cpp)
  anim::Task<void> _find_server(OwnServerPlan plan);
  // One GET of "/api/health" at `base`, true on an answer 200.
  anim::Task<bool> _answers(std::string base, double timeout_seconds);
  // Resumes once the address is known (at once when it is).
  anim::Task<void> _until_known();
  void _settle(std::string base, bool own);

  std::unique_ptr<NetTransport> _transport;
  std::string _base;
  bool _base_known = true;
  bool _on_own_server = false;
  std::unique_ptr<OwnServer> _own_server;
  // Calls made before the address was known, resumed once it is.
  std::vector<std::function<void()>> _held;

  std::unique_ptr<TableSocket> _socket;
  bool _ws_open = false;
  std::string _table;
  bool _want_table = false;
  bool _reconnecting = false;
  // Bumped by every join, so a reconnection run left from an earlier table ends silently.
  std::uint64_t _generation = 0;
  // Bumped by every new socket and by leaving, so a stale connection attempt stops.
  std::uint64_t _attempt = 0;
  bool _connecting = false;

  core::Lifetime _life;
};

// The installed network service.
Net& network();

}  // namespace drovik
