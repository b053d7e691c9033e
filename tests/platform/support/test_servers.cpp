/*
 * Implements local HTTP and WebSocket servers, plain or over TLS, on the event loop the clients
 * use. A server accepts connections in a chain of handlers; an HttpSession handles one request on
 * each, then answers it, holds it unanswered, or passes its stream to a WsSession. Sessions share
 * one State, which holds the configured replies and the record of what arrived. Handlers keep
 * their session and the State alive through shared pointers, and destroying the server closes the
 * sockets and releases the sessions it holds. Since all this runs on one loop, tests must poll for
 * anything to happen.
 */
#include "tests/platform/support/test_servers.hpp"

#include <stdlib.h>
#include <strings.h>
#include <zlib.h>

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl/context.hpp>
#include <boost/asio/ssl/stream.hpp>
#include <boost/beast/core/buffers_to_string.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl/ssl_stream.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>

#include "platform/net/detail/asio_loop.hpp"

namespace drovik::net::test {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = boost::beast::http;
namespace websocket = boost::beast::websocket;
using tcp = asio::ip::tcp;
using boost::system::error_code;

namespace {

asio::io_context& io() {
  // Servers and clients must use this one context, because tests poll nothing else.
  return detail::io_context(event_loop());
}

// --- certificates -------------------------------------------------------------------------------

struct CertFiles {
  std::filesystem::path dir;
  std::string trusted_cert, trusted_key, wrong_cert, wrong_key;
  // Removes the directory with its keys and certificates. The error_code overload keeps a failed
  // removal from throwing out of a destructor.
  ~CertFiles() {
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
  }
};

// Writes a self-signed certificate, valid for two days, and its unencrypted key. The names
// argument is a subjectAltName list such as "DNS:elsewhere.invalid". Paths and names reach the
// shell unquoted, so they must hold no blanks or shell characters.
void make_cert(const std::string& cert, const std::string& key, const std::string& names) {
  const std::string command =
      "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 2 "
      "-subj /CN=drovik-test -addext subjectAltName=" +
      names + " -keyout " + key + " -out " + cert + " >/dev/null 2>&1";
  if (std::system(command.c_str()) != 0) throw std::runtime_error("openssl failed: " + command);
}

const CertFiles& cert_files() {
  // A static local, so the openssl runs happen once, on the first call; later callers share the
  // same files.
  static const CertFiles files = [] {
    // mkdtemp replaces the X characters in place, so this must be a writable array and not a
    // string literal.
    char pattern[] = "/tmp/drovik-net-tls-XXXXXX";
    if (!mkdtemp(pattern)) throw std::runtime_error("mkdtemp failed");
    CertFiles made;
    made.dir = pattern;
    made.trusted_cert = (made.dir / "trusted.pem").string();
    made.trusted_key = (made.dir / "trusted.key").string();
    made.wrong_cert = (made.dir / "wrong.pem").string();
    made.wrong_key = (made.dir / "wrong.key").string();
    make_cert(made.trusted_cert, made.trusted_key, "IP:127.0.0.1,DNS:localhost");
    make_cert(made.wrong_cert, made.wrong_key, "DNS:elsewhere.invalid");
    // Both are trusted: the second one must fail on its name alone.
    const std::string bundle = (made.dir / "bundle.pem").string();
    std::ofstream out(bundle);
    out << std::ifstream(made.trusted_cert).rdbuf() << std::ifstream(made.wrong_cert).rdbuf();
    // Closing flushes the bundle to disk before the variable below points anyone at it.
    out.close();
    // The last argument replaces a value already set. OpenSSL consults the variable when default
    // trust paths are loaded, so it has to be in place before a client does that.
    setenv("SSL_CERT_FILE", bundle.c_str(), 1);
    return made;
  }();
  return files;
}

std::unique_ptr<asio::ssl::context> server_tls(TestCert cert) {
  // A null context marks a plain server; Listener and accept_loop test for it to choose the scheme
  // and the stream type.
  if (cert == TestCert::none) return nullptr;
  const CertFiles& files = cert_files();
  auto context = std::make_unique<asio::ssl::context>(asio::ssl::context::tls_server);
  const bool trusted = cert == TestCert::trusted;
  // The certificate and key must come from the same pair, so both choices hang on the same flag.
  context->use_certificate_chain_file(trusted ? files.trusted_cert : files.wrong_cert);
  context->use_private_key_file(trusted ? files.trusted_key : files.wrong_key,
                                asio::ssl::context::pem);
  return context;
}

// --- the listening socket ---------------------------------------------------

struct Listener {
  tcp::acceptor acceptor{io()};
  std::unique_ptr<asio::ssl::context> tls;
  std::vector<std::function<void()>> closers;  // shut every connection when the server goes

  explicit Listener(TestCert cert) : tls(server_tls(cert)) {
    acceptor.open(tcp::v4());
    acceptor.set_option(tcp::acceptor::reuse_address(true));
    // Port 0 lets the system pick a free port; url() reads the real one back from the acceptor.
    acceptor.bind(tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0));
    acceptor.listen();
  }

  std::string url(const char* plain, const char* secure, std::string_view path) const {
    return std::string(tls ? secure : plain) +
           "://127.0.0.1:" + std::to_string(acceptor.local_endpoint().port()) + std::string(path);
  }

  void stop() {
    error_code ignored;
    // Makes the pending accept finish with an error, which ends the accept loop and releases its
    // hold on the State.
    acceptor.close(ignored);
    // Closing a socket only queues the handlers of its pending operations. None of them runs
    // inside this loop, so the list cannot change under it.
    for (auto& close : closers) close();
    closers.clear();
  }
};

template <class Session>
void track(Listener& listener, const std::shared_ptr<Session>& session) {
  // Holds the session weakly, so that being listed does not keep a finished connection alive.
  // Entries of ended sessions stay until stop() and then do nothing.
  listener.closers.push_back([weak = std::weak_ptr<Session>(session)] {
    if (auto alive = weak.lock()) alive->shut();
  });
}

template <class Stream>
Stream make_stream(tcp::socket socket, asio::ssl::context* tls) {
  if constexpr (std::is_same_v<Stream, beast::tcp_stream>) {
    return Stream(std::move(socket));
  } else {
    // The context must not be null here; accept_loop picks a TLS stream only when the listener has
    // one.
    return Stream(std::move(socket), *tls);
  }
}

template <class Stream, class Next>
void server_handshake(Stream& stream, Next next) {
  if constexpr (std::is_same_v<Stream, beast::tcp_stream>) {
    // Plain streams have no handshake, so the next step runs at once, inside this call, and the
    // caller needs no case of its own.
    next(error_code{});
  } else {
    stream.async_handshake(asio::ssl::stream_base::server, std::move(next));
  }
}

}  // namespace

// --- the server's state --------------------------------------------------------------------------

std::optional<std::string> ReceivedRequest::header(std::string_view name) const {
  for (const auto& [key, value] : headers) {
    // Lengths are compared first because strncasecmp looks at only that many characters; otherwise
    // a longer key could match on its beginning. The first matching header wins.
    if (key.size() == name.size() && strncasecmp(key.data(), name.data(), key.size()) == 0) {
      return value;
    }
  }
  return std::nullopt;
}

namespace {

bool has_header(const HttpHeaders& headers, std::string_view name) {
  for (const auto& [key, value] : headers) {
    if (key.size() == name.size() && strncasecmp(key.data(), name.data(), key.size()) == 0) {
      return true;
    }
  }
  return false;
}

// An open WebSocket connection, whatever its stream.
class WsLink {
 public:
  // Hides the stream type, so that State can keep plain and TLS connections in one list.
  virtual ~WsLink() = default;
  virtual void send(std::string text) = 0;
  virtual void drop() = 0;
};

}  // namespace

// Shared by the accept loop and the sessions. Sessions listed in silent or open point back to this
// State, a cycle that the TestServer destructor breaks by clearing both lists.
struct TestServer::State {
  HttpHandler handler;
  Listener listener;
  std::map<std::string, CannedReply> replies;
  std::vector<ReceivedRequest> requests;
  // Holding the session is what keeps its socket open, since no handler refers to it any more. The
  // void pointer fits sessions of either stream type.
  std::vector<std::shared_ptr<void>> silent;  // connections kept open, never answered

  UpgradeMode upgrade_mode = UpgradeMode::accept;
  WsReplies ws_replies = WsReplies::none;
  std::vector<std::string> upgrades;
  std::vector<std::string> received;
  std::vector<std::pair<int, std::string>> client_closes;
  std::vector<std::shared_ptr<WsLink>> open;  // in order of opening

  State(HttpHandler h, TestCert cert) : handler(std::move(h)), listener(cert) {}

  CannedReply reply_to(const ReceivedRequest& request) const {
    // A canned reply for the exact target, query included, comes before the handler; with neither,
    // the answer is 200 with "{}".
    if (auto found = replies.find(request.target); found != replies.end()) {
      CannedReply reply = found->second;
      // JSON is assumed only for a body without a declared type.
      if (!reply.body.empty() && !has_header(reply.headers, "content-type")) {
        reply.headers.emplace_back("content-type", "application/json");
      }
      return reply;
    }
    if (handler) return handler(request);
    return answer(200, "{}", {{"content-type", "application/json"}});
  }
};

namespace {

// --- WebSocket -----------------------------------------------------------------------------------

template <class Stream>
class WsSession : public WsLink, public std::enable_shared_from_this<WsSession<Stream>> {
 public:
  WsSession(Stream stream, std::shared_ptr<TestServer::State> state)
      : _ws(std::move(stream)), _state(std::move(state)) {
    // Accepts messages up to 8 MiB (8388608 bytes).
    _ws.read_message_max(8u << 20);
  }

  void accept(http::request<http::string_body> request) {
    _request = std::move(request);
    _ws.async_accept(_request, [self = this->shared_from_this()](error_code ec) {
      if (ec) return;
      // Listed only once the upgrade has succeeded, so ws_open() and ws_send() deal with usable
      // connections alone.
      self->_state->open.push_back(self);
      self->read();
    });
  }

  void shut() {
    error_code ignored;
    // Closing the socket makes the pending read fail, and the read handler then takes the session
    // off the open list.
    beast::get_lowest_layer(_ws).socket().close(ignored);
  }

  void send(std::string text) override { queue({Out::text, std::move(text)}); }
  void drop() override { shut(); }

 private:
  // One step waiting in the outbox. Closing and dropping are queued like text, so they happen only
  // after the messages before them were written.
  struct Out {
    enum Kind { text, close, drop } kind;
    std::string body;
    int code = 0;
  };

  void read() {
    _ws.async_read(_buffer, [self = this->shared_from_this()](error_code ec, std::size_t) {
      // A close frame from the client ends the read with this error; its code and reason are noted
      // before the general error path removes the session.
      if (ec == websocket::error::closed) {
        self->_state->client_closes.emplace_back(self->_ws.reason().code,
                                                 self->_ws.reason().reason.c_str());
      }
      if (ec) {
        std::erase(self->_state->open, self);
        return;
      }
      std::string message = beast::buffers_to_string(self->_buffer.data());
      // Empties the buffer after copying it, since the next read would otherwise append to the old
      // message.
      self->_buffer.consume(self->_buffer.size());
      self->_state->received.push_back(message);
      if (self->_state->ws_replies == WsReplies::commands) self->obey(message);
      // Each handler starts the next read, so one read at a time is pending and messages are
      // recorded in order.
      self->read();
    });
  }

  void obey(const std::string& message) {
    std::istringstream words(message);
    std::string command;
    long count = 0;
    // "close 4001" gives the command "close" and the count 4001. Without a number the count stays
    // 0; plain text falls through to the echo below, which uses the whole message.
    words >> command >> count;
    if (command == "burst") {
      for (long i = 0; i < count; ++i) queue({Out::text, "m" + std::to_string(i)});
    } else if (command == "big") {
      queue({Out::text, std::string(static_cast<std::size_t>(count), 'x')});
    } else if (command == "close") {
      queue({Out::text, "bye"});
      queue({Out::close, "bye", static_cast<int>(count)});
    } else if (command == "drop") {
      queue({Out::text, "bye"});
      queue({Out::drop, ""});
    } else {
      queue({Out::text, message});
    }
  }

  void queue(Out out) {
    _outbox.push_back(std::move(out));
    // A Beast stream allows one write at a time. While one is in flight the new item just waits,
    // and the write's handler goes on to it.
    if (!_writing) write_next();
  }

  void write_next() {
    if (_outbox.empty()) {
      _writing = false;
      return;
    }
    _writing = true;
    // The reference stays valid while more items are queued, because push_back on a deque does not
    // move existing elements.
    Out& out = _outbox.front();
    auto self = this->shared_from_this();
    if (out.kind == Out::text) {
      _ws.text(true);
      _ws.async_write(asio::buffer(out.body), [self](error_code ec, std::size_t) {
        // Removed only now because the write reads straight from this element. After an error the
        // chain stops and _writing stays true, so later items are kept but not sent.
        self->_outbox.pop_front();
        if (!ec) self->write_next();
      });
    } else if (out.kind == Out::close) {
      websocket::close_reason reason;
      reason.code = static_cast<std::uint16_t>(out.code);
      reason.reason = out.body;
      // The item stays in the outbox and _writing stays true, so nothing queued later can follow
      // the close frame.
      _ws.async_close(reason, [self](error_code) {});
    } else {
      error_code ignored;
      // Ends the TCP connection without a close frame, which the client sees as an abnormal end.
      beast::get_lowest_layer(_ws).socket().shutdown(tcp::socket::shutdown_both, ignored);
      beast::get_lowest_layer(_ws).socket().close(ignored);
    }
  }

  websocket::stream<Stream> _ws;
  std::shared_ptr<TestServer::State> _state;
  http::request<http::string_body> _request;
  beast::flat_buffer _buffer;
  std::deque<Out> _outbox;
  bool _writing = false;
};

// --- HTTP --------------------------------------------------------------------------------------

template <class Stream>
class HttpSession : public std::enable_shared_from_this<HttpSession<Stream>> {
 public:
  // The stream is built first because _stream is declared before _state, so state is still intact
  // when its TLS context is read and is moved from only afterwards. Keep the members in that
  // order.
  HttpSession(tcp::socket socket, std::shared_ptr<TestServer::State> state)
      : _stream(make_stream<Stream>(std::move(socket), state->listener.tls.get())),
        _state(std::move(state)) {}

  void start() {
    server_handshake(_stream, [self = this->shared_from_this()](error_code ec) {
      if (!ec) self->read();
    });
  }

  void shut() {
    if (_upgraded) return;  // the stream lives on in its WebSocket session
    error_code ignored;
    beast::get_lowest_layer(_stream).socket().close(ignored);
  }

 private:
  void read() {
    // Runs once for each connection: the request is either upgraded or answered, and answers close
    // the connection.
    http::async_read(_stream, _buffer, _request,
                     [self = this->shared_from_this()](error_code ec, std::size_t) {
                       if (ec) return;
                       if (websocket::is_upgrade(self->_request)) {
                         self->upgrade();
                       } else {
                         self->answer();
                       }
                     });
  }

  void upgrade() {
    // Noted before the mode is looked at, so a test can wait for the attempt even when it is
    // refused or left unanswered.
    _state->upgrades.emplace_back(_request.target());
    switch (_state->upgrade_mode) {
      case UpgradeMode::silent:
        _state->silent.push_back(this->shared_from_this());
        return;
      case UpgradeMode::refuse:
        respond(test::answer(503, ""));
        return;
      case UpgradeMode::accept: {
        // The stream moves to the new session, so from here on this one must not touch it. The new
        // session gets its own entry among the closers.
        auto session = std::make_shared<WsSession<Stream>>(std::move(_stream), _state);
        _upgraded = true;
        track(_state->listener, session);
        session->accept(std::move(_request));
        return;
      }
    }
  }

  void answer() {
    ReceivedRequest received;
    received.method = std::string(_request.method_string());
    received.target = std::string(_request.target());
    for (const auto& field : _request) {
      received.headers.emplace_back(std::string(field.name_string()), std::string(field.value()));
    }
    received.body = _request.body();
    // The reply is worked out before received is moved into the record on the next line, so a
    // handler does not yet find the current request in requests().
    const CannedReply reply = _state->reply_to(received);
    _state->requests.push_back(std::move(received));
    if (reply.silent) {
      // Without this the session would end with the read handler, and its socket would close
      // instead of staying silent.
      _state->silent.push_back(this->shared_from_this());
      return;
    }
    respond(reply);
  }

  void respond(const CannedReply& reply) {
    _response.result(static_cast<unsigned>(reply.status));
    _response.version(11);
    // set() replaces a field of the same name, so when a reply repeats a header its last value is
    // sent.
    for (const auto& [name, value] : reply.headers) _response.set(name, value);
    if (reply.gzip) {
      _response.set(http::field::content_encoding, "gzip");
      _response.body() = gzip_compress(reply.body);
    } else {
      _response.body() = reply.body;
    }
    _response.keep_alive(false);
    // Derives Content-Length from the body, so it must follow the choice between packed and plain.
    _response.prepare_payload();
    // The write refers to _response until it completes, which is why the response is a member and
    // the handler holds the session.
    http::async_write(_stream, _response,
                      [self = this->shared_from_this()](error_code, std::size_t) {
                        error_code ignored;
                        // Closes the sending side to mark the end of the reply; the socket itself
                        // goes when the last pointer to the session does.
                        beast::get_lowest_layer(self->_stream)
                            .socket()
                            .shutdown(tcp::socket::shutdown_send, ignored);
                      });
  }

  Stream _stream;
  std::shared_ptr<TestServer::State> _state;
  beast::flat_buffer _buffer;
  http::request<http::string_body> _request;
  http::response<http::string_body> _response;
  bool _upgraded = false;
};

void accept_loop(const std::shared_ptr<TestServer::State>& state) {
  // The handler holds the State, so it lives as long as an accept is pending, even after the
  // TestServer is gone.
  state->listener.acceptor.async_accept(io(), [state](error_code ec, tcp::socket socket) {
    if (ec) return;
    if (state->listener.tls) {
      auto session = std::make_shared<HttpSession<beast::ssl_stream<beast::tcp_stream>>>(
          std::move(socket), state);
      track(state->listener, session);
      session->start();
    } else {
      auto session = std::make_shared<HttpSession<beast::tcp_stream>>(std::move(socket), state);
      track(state->listener, session);
      session->start();
    }
    // Accepts the next connection without waiting for the session just started, so several can be
    // served side by side.
    accept_loop(state);
  });
}

}  // namespace

TestServer::TestServer(HttpHandler handler, TestCert cert)
    : _state(std::make_shared<State>(std::move(handler), cert)) {
  accept_loop(_state);
}

TestServer::~TestServer() {
  // Stopping comes first, while the sessions still exist to be closed. Clearing the lists then
  // frees those held only there.
  _state->listener.stop();
  _state->silent.clear();
  _state->open.clear();
}

std::string TestServer::url(std::string_view path) const {
  return _state->listener.url("http", "https", path);
}

std::string TestServer::ws_url(std::string_view path) const {
  return _state->listener.url("ws", "wss", path);
}

void TestServer::reply(const std::string& target, CannedReply canned) {
  // Stays in force for later requests to the same target until another call replaces it.
  _state->replies[target] = std::move(canned);
}

const std::vector<ReceivedRequest>& TestServer::requests() const {
  return _state->requests;
}

void TestServer::set_upgrade_mode(UpgradeMode mode) {
  _state->upgrade_mode = mode;
}

void TestServer::set_ws_replies(WsReplies replies) {
  _state->ws_replies = replies;
}

const std::vector<std::string>& TestServer::upgrades() const {
  return _state->upgrades;
}

const std::vector<std::string>& TestServer::received() const {
  return _state->received;
}

const std::vector<std::pair<int, std::string>>& TestServer::client_closes() const {
  return _state->client_closes;
}

int TestServer::ws_open() const {
  return static_cast<int>(_state->open.size());
}

void TestServer::ws_send(const std::string& text) {
  // Goes to the connection opened last; with none open the text is dropped.
  if (!_state->open.empty()) _state->open.back()->send(text);
}

void TestServer::ws_drop_all() {
  // Dropping closes the socket, but the session leaves the list only when its read handler runs on
  // a later poll, so the loop is not disturbed.
  for (const auto& link : _state->open) link->drop();
}

// --- small helpers -------------------------------------------------------------------------------

unsigned short unused_port() {
  // Binds to a port the system picks and frees it on return. Nothing reserves it afterwards, so
  // use it soon.
  tcp::acceptor probe(io(), tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0));
  return probe.local_endpoint().port();
}

std::string gzip_compress(std::string_view data) {
  z_stream stream{};
  // Adding 16 to the window bits makes zlib write a gzip header and trailer instead of its own
  // format.
  deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
  // Sized for the worst case with some room to spare, so a single deflate call with Z_FINISH can
  // complete the stream.
  std::string out(deflateBound(&stream, static_cast<uLong>(data.size())) + 32, '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  stream.avail_in = static_cast<uInt>(data.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  deflate(&stream, Z_FINISH);
  // Cuts the buffer down to the bytes really written.
  out.resize(stream.total_out);
  deflateEnd(&stream);
  return out;
}

void install_test_trust_store() {
  // Called for its side effect: the first call creates the files and sets SSL_CERT_FILE, and later
  // calls do nothing more.
  cert_files();
}

}  // namespace drovik::net::test
