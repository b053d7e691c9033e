#include <utility>

#include "client/services/net.hpp"
#include "client/services/net_address.hpp"
#include "client/services/net_text.hpp"
#include "platform/anim/awaitables.hpp"
#include "platform/anim/scheduler.hpp"
#include "platform/json/loose.hpp"

namespace drovik {
namespace {
constexpr const char* CANT_REACH_TABLE = "Can't reach the table. Check your connection.";
}

anim::Task<std::string> Net::join_room(std::string room) {
  boost::json::object body;
  body["room"] = room;
  auto joining = join_table(std::move(body));
  std::string failure = co_await joining;
  co_return failure;
}

anim::Task<std::string> Net::join_table(boost::json::object body) {
  auto match = post("/api/match", std::move(body));
  ApiResult result = co_await match;
  if (!result.ok) co_return error_text(result);
  const boost::json::value* table = result.data.if_contains("table");
  const std::string table_id = table ? json_as_text(*table) : "";
  // A match that names no table cannot be connected to.
  if (table_id.empty()) co_return std::string(CANT_REACH_TABLE);

  // From here on this join owns the link: a reconnection run left from before ends silently.
  const std::uint64_t generation = ++_generation;
  _reconnecting = false;
  _table = table_id;
  _want_table = true;
  auto attempt = _connect_detached();
  const bool connected = co_await attempt;
  if (!connected) {
    if (generation == _generation) _want_table = false;
    co_return std::string(CANT_REACH_TABLE);
  }
  co_return std::string();
}

void Net::send(const boost::json::object& message) {
  if (!_socket || !_ws_open) return;
  _socket->send_text(json::write(message));
}

void Net::leave_table() {
  _want_table = false;
  if (_socket) send(boost::json::object{{"t", "leave"}});
  _drop_socket();
  // Any attempt still opening a socket is abandoned.
  ++_attempt;
  _connecting = false;
}

void Net::resumed() {
  if (!_want_table || (_socket && _ws_open) || _reconnecting || _connecting) return;
  _start_reconnect();
}

void Net::_drop_socket() {
  if (_socket) _socket->close();
  _socket.reset();
  _ws_open = false;
}

anim::Task<void> Net::_frame_loop() {
  for (;;) {
    co_await anim::next_frame();
    _poll_table();
  }
}

void Net::_poll_table() {
  // A listener may leave the table while a message is delivered; the socket is then gone.
  while (_socket) {
    std::optional<std::string> text = _socket->next_message();
    if (!text) break;
    // Parsed into an arena of its own: the message's parts are freed at once, with the last of
    // them.
    if (auto message = json::parse_message(*text)) table_message.emit(*message);
  }
  if (!_socket || !_ws_open || _socket->state() != net::ReadyState::closed) return;
  _drop_socket();
  if (_want_table && !_reconnecting) {
    _start_reconnect();
  } else {
    table_closed.emit("closed");
  }
}

anim::Task<bool> Net::_connect() {
  _drop_socket();
  const std::uint64_t attempt = ++_attempt;
  _connecting = true;
  _socket = _transport->connect(table_address(_base, _table), MAX_TABLE_MESSAGE);
  const double give_up_at = anim::scheduler().real_now() + OPEN_WAIT_SECONDS;
  while (_socket && anim::scheduler().real_now() < give_up_at) {
    const net::ReadyState state = _socket->state();
    if (state == net::ReadyState::open) {
      _ws_open = true;
      _connecting = false;
      boost::json::object hello{{"t", "hello"}};
      const boost::json::object stored = account();
      if (const auto* id = stored.if_contains("id")) hello["id"] = *id;
      if (const auto* token = stored.if_contains("token")) hello["token"] = *token;
      // The table screen answers every deal's commitment with a client seed.
      hello["seeds"] = true;
      send(hello);
      co_return true;
    }
    if (state == net::ReadyState::closed) break;
    co_await anim::next_frame();
    // Leaving or a newer attempt took the link over while this one waited.
    if (attempt != _attempt) co_return false;
  }
  _drop_socket();
  _connecting = false;
  co_return false;
}

anim::Task<bool> Net::_connect_detached() {
  // The attempt runs as the service's own task, so a caller that goes away mid-way (its screen
  // freed) never leaves the link half-opened.
  const core::LifeToken owner = _life.token();
  auto finished = anim::from_callback<bool>([this, owner](std::function<void(bool)> done) {
    anim::spawn(owner, _report(std::move(done)));
  });
  const bool connected = co_await finished;
  co_return connected;
}

anim::Task<void> Net::_report(std::function<void(bool)> done) {
  auto attempt = _connect();
  const bool connected = co_await attempt;
  done(connected);
}

void Net::_start_reconnect() {
  _reconnecting = true;
  anim::spawn(_life.token(), _reconnect(_generation));
}

anim::Task<void> Net::_reconnect(std::uint64_t generation) {
  for (int attempt = 0; attempt < RECONNECT_ATTEMPTS; ++attempt) {
    co_await anim::wait(0.8 + 1.2 * attempt);
    // A newer join owns the link now; its own screen must not hear "lost" from this run.
    if (generation != _generation) co_return;
    if (!_want_table) break;
    auto connect = _connect();
    if (co_await connect) {
      _reconnecting = false;
      co_return;
    }
    if (generation != _generation) co_return;
  }
  _reconnecting = false;
  _want_table = false;
  table_closed.emit("lost");
}

}  // namespace drovik
