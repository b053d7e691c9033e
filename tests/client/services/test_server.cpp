/*
 * A loopback HTTP and WebSocket server for client tests, run by a single background thread.
 * Coroutines accept connections, answer plain requests from a table of canned replies and pass
 * upgrade requests on to be accepted, refused or left hanging. What tests configure or read back
 * is guarded by a mutex, while the connection lists belong to the server thread. Methods that need
 * those lists post a task to that thread and block until it has run, so calling them from the
 * server thread itself would deadlock.
 */
#include "tests/client/services/test_server.hpp"

#include <boost/asio.hpp>
#include <boost/asio/as_tuple.hpp>
#include <boost/beast.hpp>
#include <deque>
#include <future>
#include <thread>

namespace drovik::testing {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;

namespace {
// Errors come back as the first element of the result instead of being thrown, so a closed
// connection ends a loop through an ordinary check.
constexpr auto NO_THROW = asio::as_tuple(asio::use_awaitable);

// Shared by a connection's read loop and its writer; the shared_ptr each holds keeps it alive
// until both have finished.
struct WsConn {
  explicit WsConn(beast::tcp_stream stream) : ws(std::move(stream)) {}
  websocket::stream<beast::tcp_stream> ws;
  // Beast allows one outstanding write per stream, so further texts wait here for their turn.
  std::deque<std::string> outbox;
  bool writing = false;
  bool open = true;
};
}  // namespace

struct TestServer::Impl {
  // Declared first, so it is destroyed after the acceptor and the streams that are bound to it.
  asio::io_context io;
  tcp::acceptor acceptor{io};
  std::thread thread;

  mutable std::mutex mutex;
  std::map<std::string, CannedReply> replies;
  std::vector<SeenRequest> seen;
  UpgradeMode mode = UpgradeMode::accept;
  std::vector<std::string> upgrades;
  std::vector<std::string> received;
  // Touched only on the server thread.
  std::vector<std::shared_ptr<WsConn>> conns;
  // Keeping these streams alive keeps their sockets open, so the client gets neither an answer nor
  // a close.
  std::vector<std::shared_ptr<beast::tcp_stream>> held;

  asio::awaitable<void> accept_loop() {
    for (;;) {
      auto [ec, socket] = co_await acceptor.async_accept(NO_THROW);
      if (ec) co_return;
      asio::co_spawn(io, session(std::move(socket)), asio::detached);
    }
  }

  asio::awaitable<void> session(tcp::socket socket) {
    beast::tcp_stream stream(std::move(socket));
    // Kept across requests, because a read may already have taken in the first bytes of the next
    // one.
    beast::flat_buffer buffer;
    for (;;) {
      http::request<http::string_body> request;
      auto [ec, n] = co_await http::async_read(stream, buffer, request, NO_THROW);
      if (ec) co_return;
      if (websocket::is_upgrade(request)) {
        co_await upgrade(std::move(stream), std::move(request));
        // The stream has been moved into upgrade(), so this session must not touch it again.
        co_return;
      }
      http::response<http::string_body> response = answer(request);
      auto [wec, wn] = co_await http::async_write(stream, response, NO_THROW);
      if (wec || !request.keep_alive()) break;
    }
    beast::error_code ignored;
    stream.socket().shutdown(tcp::socket::shutdown_both, ignored);
  }

  http::response<http::string_body> answer(const http::request<http::string_body>& request) {
    SeenRequest record;
    record.method = std::string(request.method_string());
    record.target = std::string(request.target());
    for (const auto& field : request) {
      std::string name(field.name_string());
      // Names are stored in lower case so that tests can look them up in one form. The cast
      // matters because tolower is undefined for negative values.
      for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      record.headers[name] = std::string(field.value());
    }
    record.body = request.body();
    CannedReply canned;
    {
      std::lock_guard lock(mutex);
      // The lookup uses the record's target, so it has to come before the record is moved away. A
      // target without an entry gets a default CannedReply.
      if (auto found = replies.find(record.target); found != replies.end()) canned = found->second;
      seen.push_back(std::move(record));
    }
    http::response<http::string_body> response{static_cast<http::status>(canned.status),
                                               request.version()};
    if (!canned.body.empty()) response.set(http::field::content_type, canned.content_type);
    response.body() = canned.body;
    response.keep_alive(request.keep_alive());
    // Derives the content length from the body, so it has to follow the body assignment.
    response.prepare_payload();
    return response;
  }

  asio::awaitable<void> upgrade(beast::tcp_stream stream,
                                http::request<http::string_body> request) {
    UpgradeMode now;
    {
      // The mode is copied inside this scope, so the mutex is not held while the coroutine is
      // suspended.
      std::lock_guard lock(mutex);
      upgrades.emplace_back(request.target());
      now = mode;
    }
    if (now == UpgradeMode::silent) {
      held.push_back(std::make_shared<beast::tcp_stream>(std::move(stream)));
      co_return;
    }
    if (now == UpgradeMode::refuse) {
      http::response<http::string_body> response{http::status::service_unavailable,
                                                 request.version()};
      response.keep_alive(false);
      response.prepare_payload();
      co_await http::async_write(stream, response, NO_THROW);
      co_return;
    }
    stream.expires_never();
    auto conn = std::make_shared<WsConn>(std::move(stream));
    auto [ec] = co_await conn->ws.async_accept(request, NO_THROW);
    if (ec) co_return;
    // Added after a successful handshake, so ws_open() does not count half-open connections.
    conns.push_back(conn);
    beast::flat_buffer buffer;
    for (;;) {
      auto [rec, n] = co_await conn->ws.async_read(buffer, NO_THROW);
      if (rec) break;
      std::lock_guard lock(mutex);
      received.push_back(beast::buffers_to_string(buffer.data()));
      // Without this, the next message would be appended to the one just recorded.
      buffer.consume(buffer.size());
    }
    // Tells a running writer to stop; it may still hold the connection after the list drops it.
    conn->open = false;
    std::erase(conns, conn);
  }

  // Started with `writing` already set, so a second send never runs a second writer.
  asio::awaitable<void> write_loop(std::shared_ptr<WsConn> conn) {
    while (conn->open && !conn->outbox.empty()) {
      // The text moves into a local because the write refers to its memory until it completes,
      // while the queue may change in the meantime.
      std::string text = std::move(conn->outbox.front());
      conn->outbox.pop_front();
      conn->ws.text(true);
      auto [ec, n] = co_await conn->ws.async_write(asio::buffer(text), NO_THROW);
      if (ec) break;
    }
    conn->writing = false;
  }
};

TestServer::TestServer() : _impl(std::make_unique<Impl>()) {
  // Port 0 lets the system choose a free port, which is read back after binding, so several
  // servers can run side by side.
  tcp::endpoint endpoint(asio::ip::make_address("127.0.0.1"), 0);
  _impl->acceptor.open(endpoint.protocol());
  _impl->acceptor.set_option(asio::socket_base::reuse_address(true));
  _impl->acceptor.bind(endpoint);
  _impl->acceptor.listen();
  _port = _impl->acceptor.local_endpoint().port();
  // Spawned before the thread starts, because run() returns at once when there is no work.
  asio::co_spawn(_impl->io, _impl->accept_loop(), asio::detached);
  _impl->thread = std::thread([this] { _impl->io.run(); });
}

TestServer::~TestServer() {
  // Sockets are closed on the server thread, where the coroutines use them; stopping in the same
  // task lets run() return so that the join below can finish.
  asio::post(_impl->io, [this] {
    beast::error_code ignored;
    _impl->acceptor.close(ignored);
    for (auto& conn : _impl->conns) beast::get_lowest_layer(conn->ws).socket().close(ignored);
    for (auto& stream : _impl->held) stream->socket().close(ignored);
    _impl->io.stop();
  });
  _impl->thread.join();
}

std::string TestServer::base() const {
  return "http://127.0.0.1:" + std::to_string(_port);
}

// The target is matched as the exact text of the request, query included; a later call for the
// same target replaces the reply.
void TestServer::reply(const std::string& target, CannedReply canned) {
  std::lock_guard lock(_impl->mutex);
  _impl->replies[target] = std::move(canned);
}

std::vector<SeenRequest> TestServer::requests() const {
  std::lock_guard lock(_impl->mutex);
  return _impl->seen;
}

void TestServer::set_upgrade_mode(UpgradeMode mode) {
  std::lock_guard lock(_impl->mutex);
  _impl->mode = mode;
}

std::vector<std::string> TestServer::upgrades() const {
  std::lock_guard lock(_impl->mutex);
  return _impl->upgrades;
}

std::vector<std::string> TestServer::ws_received() const {
  std::lock_guard lock(_impl->mutex);
  return _impl->received;
}

int TestServer::ws_open() const {
  std::promise<int> count;
  auto result = count.get_future();
  // Capturing the local promise by reference works because get() keeps this function alive until
  // the value is set.
  asio::post(_impl->io, [&] { count.set_value(static_cast<int>(_impl->conns.size())); });
  return result.get();
}

// Sends to the most recently accepted connection and does nothing when there is none. It returns
// once the text is queued, which may be before it is written.
void TestServer::ws_send(const std::string& text) {
  std::promise<void> done;
  auto finished = done.get_future();
  asio::post(_impl->io, [&] {
    if (!_impl->conns.empty()) {
      auto conn = _impl->conns.back();
      conn->outbox.push_back(text);
      if (!conn->writing) {
        conn->writing = true;
        asio::co_spawn(_impl->io, _impl->write_loop(conn), asio::detached);
      }
    }
    done.set_value();
  });
  finished.get();
}

void TestServer::ws_drop_all() {
  std::promise<void> done;
  auto finished = done.get_future();
  asio::post(_impl->io, [&] {
    beast::error_code ignored;
    // The list is left alone here; each read loop removes its own connection when its read fails,
    // so ws_open() may still count it shortly after this returns.
    for (auto& conn : _impl->conns) beast::get_lowest_layer(conn->ws).socket().close(ignored);
    done.set_value();
  });
  finished.get();
}

}  // namespace drovik::testing
