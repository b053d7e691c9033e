/*
 * Drives a server on this machine over loopback, with one connection per HTTP call and a
 * longer-lived WebSocket client. Both bind a chosen source address before connecting and turn
 * received text into a JSON object. The WebSocket side runs its io_context only inside next() and
 * close(), so nothing is received between calls. A read that outlasts its time limit stays pending
 * and is picked up by the following next().
 */
#include "tests/server/support/net_client.hpp"

#include <boost/asio.hpp>
#include <boost/beast.hpp>
#include <boost/json.hpp>

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
namespace json = boost::json;
using tcp = asio::ip::tcp;

namespace drovik::server::testing {

namespace {

// Malformed text and JSON that is not an object both give an empty object, so a caller that must
// tell them from a real {} has to look at the raw text.
json::object as_object(const std::string& text) {
  boost::system::error_code ec;
  json::value v = json::parse(text, ec);
  return !ec && v.is_object() ? v.get_object() : json::object();
}

// Opens `socket` from `from` to the server on loopback.
void connect_from(tcp::socket& socket, const std::string& from, uint16_t port,
                  beast::error_code& ec) {
  // Binding comes before connecting because it sets the address the server sees; port 0 lets the
  // system choose a free one. Each step runs only if the last succeeded, so `ec` keeps the first
  // error.
  socket.open(tcp::v4(), ec);
  if (!ec) socket.bind(tcp::endpoint(asio::ip::make_address(from), 0), ec);
  if (!ec) socket.connect(tcp::endpoint(asio::ip::make_address("127.0.0.1"), port), ec);
}

}  // namespace

HttpResult http_call(uint16_t port, const std::string& method, const std::string& target,
                     const std::string& body, const std::string& x_player) {
  return http_call_from({}, port, method, target, body, x_player);
}

HttpResult http_call_from(const CallFrom& from, uint16_t port, const std::string& method,
                          const std::string& target, const std::string& body,
                          const std::string& x_player) {
  asio::io_context io;
  beast::tcp_stream stream(io);
  beast::error_code ec;
  stream.expires_after(std::chrono::seconds(20));
  connect_from(stream.socket(), from.address, port, ec);
  if (ec) return {};
  http::request<http::string_body> req(http::string_to_verb(method), target, 11);
  req.set(http::field::host, "127.0.0.1");
  req.set(http::field::content_type, "application/json");
  if (!x_player.empty()) req.set("x-player", x_player);
  // These are set last, and set() replaces a field of the same name, so a caller can override the
  // host, the content type or x-player.
  for (const auto& [name, value] : from.headers) req.set(name, value);
  req.body() = body;
  // Computes Content-Length from the body, so it must follow the body assignment.
  req.prepare_payload();
  http::write(stream, req, ec);
  if (ec) return {};
  beast::flat_buffer buffer;
  http::response_parser<http::string_body> parser;
  // The answer to HEAD has a length but no body.
  parser.skip(req.method() == http::verb::head);
  http::read(stream, buffer, parser, ec);
  if (ec) return {};
  // The answer is already complete, so an error here does not affect the result.
  stream.socket().shutdown(tcp::socket::shutdown_both, ec);
  http::response<http::string_body> res = parser.release();
  HttpResult out;
  out.status = static_cast<int>(res.result_int());
  for (const auto& field : res) {
    out.headers.emplace_back(std::string(field.name_string()), std::string(field.value()));
  }
  out.text = res.body();
  out.json = as_object(out.text);
  return out;
}

std::string HttpResult::header(std::string_view name) const {
  // Returns the first match when a field occurs more than once.
  for (const auto& [key, value] : headers) {
    if (beast::iequals(key, name)) return value;
  }
  return "";
}

struct WsClient::Impl {
  // Declared before the stream that uses it, so it is built first and destroyed last.
  asio::io_context io;
  websocket::stream<tcp::socket> ws{io};
  beast::flat_buffer buffer;
  // True while an async_read is outstanding; `done` means that it finished and its message has not
  // been taken yet.
  bool reading = false;
  bool done = false;
  bool is_closed = false;
  std::vector<json::object> seen;
};

WsClient::WsClient() : _impl(std::make_unique<Impl>()) {}
WsClient::~WsClient() {
  close();
}

bool WsClient::connect(uint16_t port, const std::string& path, const CallFrom& from,
                       int receive_buffer) {
  beast::error_code ec;
  auto& socket = _impl->ws.next_layer();
  socket.open(tcp::v4(), ec);
  // The size is set before connecting because TCP settles its window scaling during the connection
  // setup.
  if (!ec && receive_buffer > 0) {
    socket.set_option(asio::socket_base::receive_buffer_size(receive_buffer), ec);
  }
  if (!ec) socket.bind(tcp::endpoint(asio::ip::make_address(from.address), 0), ec);
  if (!ec) socket.connect(tcp::endpoint(asio::ip::make_address("127.0.0.1"), port), ec);
  if (ec) return false;
  // Must be installed before the handshake, which calls it to fill in the upgrade request. The
  // headers are copied into it, so it does not depend on `from` staying alive.
  _impl->ws.set_option(
      websocket::stream_base::decorator([headers = from.headers](websocket::request_type& req) {
        for (const auto& [name, value] : headers) req.set(name, value);
      }));
  _impl->ws.handshake("127.0.0.1", path, ec);
  return !ec;
}

void WsClient::send(const json::object& message) {
  send_text(json::serialize(message));
}

void WsClient::send_text(const std::string& text) {
  beast::error_code ec;
  _impl->ws.text(true);
  _impl->ws.write(asio::buffer(text), ec);
}

std::optional<json::object> WsClient::next(std::chrono::milliseconds timeout) {
  Impl& m = *_impl;
  if (m.is_closed) return std::nullopt;
  // Beast allows one read at a time on a stream, so a read left over from a call that timed out is
  // awaited again instead of starting another.
  if (!m.reading) {
    m.reading = true;
    m.done = false;
    m.ws.async_read(m.buffer, [&m](beast::error_code ec, size_t) {
      m.reading = false;
      m.done = true;
      if (ec) m.is_closed = true;
    });
  }
  // An io_context that ran out of work stays stopped, and without the restart run_one_until would
  // return at once.
  m.io.restart();
  auto deadline = std::chrono::steady_clock::now() + timeout;
  // One message can take several handlers, so the loop goes on until the read itself reports
  // completion.
  while (!m.done && std::chrono::steady_clock::now() < deadline) {
    m.io.run_one_until(deadline);
  }
  if (!m.done || m.is_closed) return std::nullopt;
  m.done = false;
  std::string text = beast::buffers_to_string(m.buffer.data());
  // Without this the next message would be appended behind this one and the two would be parsed as
  // one text.
  m.buffer.consume(m.buffer.size());
  json::object o = as_object(text);
  m.seen.push_back(o);
  return o;
}

std::optional<json::object> WsClient::wait_for(
    const std::function<bool(const json::object&)>& match, std::chrono::milliseconds timeout) {
  auto deadline = std::chrono::steady_clock::now() + timeout;
  while (true) {
    // The limit covers the whole wait, not each message: if 300 of 1000 ms pass on a message that
    // does not match, the next read gets 700. Skipped messages are not offered again by later
    // calls.
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return std::nullopt;
    auto message = next(left);
    if (!message) return std::nullopt;
    if (match(*message)) return message;
  }
}

bool WsClient::closed() const {
  // Changes only through a failed read or close(), so a disconnect by the server goes unnoticed
  // until next() runs.
  return _impl->is_closed;
}

const std::vector<json::object>& WsClient::seen() const {
  return _impl->seen;
}

void WsClient::close() {
  Impl& m = *_impl;
  beast::error_code ec;
  if (!m.is_closed && m.ws.is_open()) {
    // Drops the TCP connection without a WebSocket closing handshake, so it does not wait for the
    // server.
    m.ws.next_layer().shutdown(tcp::socket::shutdown_both, ec);
    m.ws.next_layer().close(ec);
  }
  m.is_closed = true;
  // A pending read's handler refers to this Impl, so it is run here, with its cancellation error,
  // before the destructor can free the object.
  m.io.restart();
  m.io.poll();
}

}  // namespace drovik::server::testing
