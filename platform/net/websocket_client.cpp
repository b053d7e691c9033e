/*
 * Runs a WebSocket connection over Boost.Asio and Beast while the owner only looks at queues and
 * fields. The client forwards its calls to a shared session, which goes through lookup, TCP
 * connect, optional TLS and the upgrade, each step launched from the completion handler of the one
 * before. After that a read loop fills the inbox and a chain of writes drains the outbox. No lock
 * guards any of this, so client calls and event loop handlers must not run at the same time.
 */
#include "platform/net/websocket_client.hpp"

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl/stream.hpp>
#include <boost/beast/core/buffers_to_string.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/ssl/ssl_stream.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>
#include <chrono>
#include <deque>

#include "platform/net/detail/asio_loop.hpp"
#include "platform/net/detail/tls_context.hpp"
#include "platform/net/url.hpp"

namespace drovik::net {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = boost::beast::websocket;
using tcp = asio::ip::tcp;
using boost::system::error_code;

namespace {
// Limits for the opening (TCP, TLS, upgrade) and the closing handshake; an open connection may
// stay silent for any time.
constexpr auto CONNECT_TIMEOUT = std::chrono::seconds(20);
constexpr auto HANDSHAKE_TIMEOUT = std::chrono::seconds(10);
constexpr int CLOSE_NO_STATUS = 1005;
}  // namespace

namespace detail {

// One connection's life. The client reads the public fields; every pending Asio handler holds a
// reference, so a session dropped by its client still finishes its closing handshake.
class WsSession : public std::enable_shared_from_this<WsSession> {
 public:
  virtual ~WsSession() = default;
  virtual void start() = 0;
  virtual void send(std::string text) = 0;
  virtual void close(int code, std::string reason) = 0;
  // Drops the connection at once, without a closing handshake.
  virtual void abort() = 0;

  ReadyState state = ReadyState::connecting;
  std::deque<std::string> inbox;
  int close_code = WebSocketClient::CLOSE_ABNORMAL;
  std::string close_reason;
  std::string error;
};

namespace {

template <class Stream>
class WsConnection final : public WsSession {
 public:
  WsConnection(asio::io_context& io, Url url, std::size_t max_message)
      : _resolver(io), _ws(make_stream(io)), _url(std::move(url)), _max_message(max_message) {
    _ws.read_message_max(max_message);
  }

  void start() override {
    // The deadline is set once and not renewed, so time spent on the lookup and the TCP connect is
    // taken from TLS: if they use 12 seconds, the TLS handshake has 8 left.
    beast::get_lowest_layer(_ws).expires_after(CONNECT_TIMEOUT);
    error_code ec;
    const auto address = asio::ip::make_address(_url.host, ec);
    if (!ec) {
      // An address literal needs no lookup.
      const auto port = static_cast<unsigned short>(std::stoi(_url.port));
      connect(
          tcp::resolver::results_type::create(tcp::endpoint(address, port), _url.host, _url.port));
      return;
    }
    _resolver.async_resolve(
        _url.host, _url.port,
        [self = shared_this()](error_code ec, tcp::resolver::results_type results) {
          if (ec) return self->fail("resolve", ec);
          self->connect(results);
        });
  }

  void send(std::string text) override {
    if (state != ReadyState::open) return;
    _outbox.push_back(std::move(text));
    // Beast allows one write at a time. While one is running, its completion handler picks this
    // message up from the outbox.
    if (!_writing) write_next();
  }

  // An open session is only marked as closing here if a write is running: write_next() sends the
  // close frame once it finds the outbox empty. New messages are refused from this point, as the
  // state is no longer open. A second call does nothing, so the first code and reason stand.
  void close(int code, std::string reason) override {
    if (state == ReadyState::connecting) {
      abort();
      return;
    }
    if (state != ReadyState::open) return;
    state = ReadyState::closing;
    _closing.code = static_cast<std::uint16_t>(code);
    _closing.reason = reason.substr(0, 123);  // a close frame holds at most 123 bytes of reason
    _close_pending = true;
    if (!_writing) send_close();
  }

  // Closing the socket makes pending operations complete with an error later. Their handlers then
  // find the state closed and return, so dropping a connection on purpose records no failure text.
  // A session that had already closed keeps its close code.
  void abort() override {
    _resolver.cancel();
    error_code ignored;
    beast::get_lowest_layer(_ws).socket().close(ignored);
    if (state != ReadyState::closed) {
      state = ReadyState::closed;
      close_code = WebSocketClient::CLOSE_ABNORMAL;
    }
  }

 private:
  static websocket::stream<Stream> make_stream(asio::io_context& io) {
    if constexpr (std::is_same_v<Stream, beast::tcp_stream>) {
      return websocket::stream<Stream>(io);
    } else {
      return websocket::stream<Stream>(io, tls_context());
    }
  }

  // Handlers capture this pointer, which keeps the session alive until they have run. It works
  // only once a shared_ptr owns the object, so the work begins in start() and not in the
  // constructor.
  std::shared_ptr<WsConnection> shared_this() {
    return std::static_pointer_cast<WsConnection>(shared_from_this());
  }

  void connect(const tcp::resolver::results_type& results) {
    beast::get_lowest_layer(_ws).async_connect(
        results, [self = shared_this()](error_code ec, const tcp::endpoint&) {
          if (ec) return self->fail("connect", ec);
          self->secure();
        });
  }

  void secure() {
    if constexpr (std::is_same_v<Stream, beast::tcp_stream>) {
      upgrade();
    } else {
      if (!prepare_tls(_ws.next_layer().native_handle(), _url.host)) {
        return fail("tls", asio::error::make_error_code(asio::error::invalid_argument));
      }
      _ws.next_layer().async_handshake(asio::ssl::stream_base::client,
                                       [self = shared_this()](error_code ec) {
                                         if (ec) return self->fail("tls handshake", ec);
                                         self->upgrade();
                                       });
    }
  }

  void upgrade() {
    // The TCP stream's own timer must be off before the WebSocket timeouts take over; otherwise
    // the deadline from start() would go on running and cut an open connection.
    beast::get_lowest_layer(_ws).expires_never();
    websocket::stream_base::timeout timeouts{};
    timeouts.handshake_timeout = HANDSHAKE_TIMEOUT;
    timeouts.idle_timeout = websocket::stream_base::none();
    timeouts.keep_alive_pings = false;
    _ws.set_option(timeouts);
    _ws.set_option(websocket::stream_base::decorator([](websocket::request_type& request) {
      request.set(beast::http::field::user_agent, "drovik");
    }));
    _ws.async_handshake(_url.host_header(), _url.target, [self = shared_this()](error_code ec) {
      if (ec) return self->fail("websocket handshake", ec);
      // abort() may run after the handshake has finished but before this handler is called.
      // Without the check, a dropped session would turn open again.
      if (self->state != ReadyState::connecting) return;
      self->state = ReadyState::open;
      self->read();
    });
  }

  void read() {
    _ws.async_read(_buffer, [self = shared_this()](error_code ec, std::size_t) {
      if (ec) return self->ended(ec);
      // Binary frames are not part of the protocol: only text is handed over.
      if (self->_ws.got_text())
        self->inbox.push_back(beast::buffers_to_string(self->_buffer.data()));
      // async_read appends to the buffer, so it is emptied after each message; otherwise "cd"
      // arriving after "ab" would be queued as "abcd".
      self->_buffer.consume(self->_buffer.size());
      self->read();
    });
  }

  // Sends the outbox front to back, each completion starting the next write. `_writing` stays true
  // along the whole chain, which keeps send() and close() from starting a write or a close frame
  // in between.
  void write_next() {
    if (_outbox.empty()) {
      _writing = false;
      if (_close_pending) send_close();
      return;
    }
    _writing = true;
    _ws.text(true);
    // Deque elements stay put while more are queued behind them.
    _ws.async_write(asio::buffer(_outbox.front()),
                    [self = shared_this()](error_code ec, std::size_t) {
                      // The write reads straight from this string, so it can be removed only now
                      // that the write has completed.
                      self->_outbox.pop_front();
                      if (ec) {
                        // The read side reports why the connection broke.
                        self->_outbox.clear();
                        self->_writing = false;
                        return;
                      }
                      self->write_next();
                    });
  }

  void send_close() {
    _close_pending = false;
    _ws.async_close(_closing, [self = shared_this()](error_code ec) {
      // Success arrives as an empty error code. It is turned into `closed` so that ended() takes
      // the branch that reads the peer's code and reason.
      self->ended(ec ? ec : websocket::error::closed);
    });
  }

  void fail(const char* stage, error_code ec) {
    if (state == ReadyState::closed) return;  // abandoned on purpose
    error = std::string(stage) + ": " + ec.message();
    state = ReadyState::closed;
    close_code = WebSocketClient::CLOSE_ABNORMAL;
    drop_socket();
  }

  // The open connection has ended, cleanly or not.
  void ended(error_code ec) {
    // The read loop and the closing handshake can both report the end; the first report sets the
    // result and later ones stop here.
    if (state == ReadyState::closed) return;
    // Our own closing handshake cancels the pending read; its own completion reports the end.
    if (state == ReadyState::closing && ec == asio::error::operation_aborted) return;
    state = ReadyState::closed;
    if (ec == websocket::error::closed) {
      const auto& reason = _ws.reason();
      // A close frame may carry no code, which is reported as 1005; a peer's 1000 is passed on as
      // 1000.
      close_code = reason.code == websocket::close_code::none ? CLOSE_NO_STATUS : reason.code;
      close_reason = reason.reason.c_str();
      return;
    }
    if (ec == websocket::error::message_too_big) {
      close_code = WebSocketClient::CLOSE_TOO_BIG;
      error = "a message was larger than the limit of " + std::to_string(_max_message) + " bytes";
    } else {
      close_code = WebSocketClient::CLOSE_ABNORMAL;
      error = "connection lost: " + ec.message();
    }
    drop_socket();
  }

  void drop_socket() {
    error_code ignored;
    beast::get_lowest_layer(_ws).socket().close(ignored);
  }

  tcp::resolver _resolver;
  websocket::stream<Stream> _ws;
  Url _url;
  std::size_t _max_message;
  beast::flat_buffer _buffer;
  std::deque<std::string> _outbox;
  bool _writing = false;
  bool _close_pending = false;
  websocket::close_reason _closing;
};

}  // namespace
}  // namespace detail

WebSocketClient::WebSocketClient(EventLoop& loop) : _loop(loop) {}

// The client's reference goes away here, but pending handlers still hold the session, so an open
// connection can send its queue and its close frame as long as the event loop keeps running.
WebSocketClient::~WebSocketClient() {
  if (_session) _session->close(CLOSE_NORMAL, "");
}

bool WebSocketClient::connect(const std::string& url) {
  if (_session) {
    // Unlike the destructor, a reconnect cuts the old connection without a close frame, and
    // messages still unread in its inbox are lost.
    _session->abort();
    _session.reset();
  }
  _start_error.clear();
  const auto parsed = parse_url(url);
  if (!parsed || (parsed->scheme != "ws" && parsed->scheme != "wss")) {
    _start_error = "not a ws or wss address: " + url;
    return false;
  }
  auto& io = detail::io_context(_loop);
  if (parsed->secure) {
    _session = std::make_shared<detail::WsConnection<beast::ssl_stream<beast::tcp_stream>>>(
        io, *parsed, _max_message_bytes);
  } else {
    _session =
        std::make_shared<detail::WsConnection<beast::tcp_stream>>(io, *parsed, _max_message_bytes);
  }
  _session->start();
  // True says only that the attempt has begun; a failed lookup, connect or handshake shows up
  // later through ready_state() and error().
  return true;
}

ReadyState WebSocketClient::ready_state() const {
  return _session ? _session->state : ReadyState::closed;
}

std::vector<std::string> WebSocketClient::poll() {
  std::vector<std::string> messages;
  if (!_session) return messages;
  messages.reserve(_session->inbox.size());
  for (auto& message : _session->inbox) messages.push_back(std::move(message));
  _session->inbox.clear();
  return messages;
}

std::optional<std::string> WebSocketClient::next_message() {
  if (!_session || _session->inbox.empty()) return std::nullopt;
  std::string message = std::move(_session->inbox.front());
  _session->inbox.pop_front();
  return message;
}

bool WebSocketClient::send_text(std::string text) {
  if (ready_state() != ReadyState::open) return false;
  _session->send(std::move(text));
  return true;
}

void WebSocketClient::close(int code, const std::string& reason) {
  if (_session) _session->close(code, reason);
}

int WebSocketClient::close_code() const {
  return _session ? _session->close_code : CLOSE_ABNORMAL;
}

std::string WebSocketClient::close_reason() const {
  return _session ? _session->close_reason : std::string();
}

std::string WebSocketClient::error() const {
  // Without a session, the text comes from a connect() that refused the address; it is empty if
  // there was no such call.
  return _session ? _session->error : _start_error;
}

}  // namespace drovik::net
