/*
 * Performs HTTP and HTTPS requests on the shared Asio context. HttpClient::request() checks the
 * settings, builds the message and starts an HttpExchange, whose steps start one another: resolve,
 * connect, TLS handshake (https only), send, receive, deliver. Failed steps go through fail() and
 * replies through deliver(); both end in finish(), which runs the callback at most once. The
 * HttpCall base keeps what does not depend on the stream type: the deadline, the callback and the
 * done flag.
 */
#include "platform/net/http_client.hpp"

#include <strings.h>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/ssl/stream.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl/ssl_stream.hpp>
#include <chrono>

#include "platform/net/detail/asio_loop.hpp"
#include "platform/net/detail/tls_context.hpp"
#include "platform/net/gzip.hpp"
#include "platform/net/url.hpp"

namespace drovik::net {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = boost::beast::http;
using tcp = asio::ip::tcp;
using boost::system::error_code;

namespace {

// The sizes are compared first because strncasecmp takes a single length and views carry no
// terminator to stop it.
bool same_text_ignoring_case(std::string_view a, std::string_view b) {
  return a.size() == b.size() && strncasecmp(a.data(), b.data(), a.size()) == 0;
}

// Header names and values go onto the wire as they are: a line break would let them add lines of
// their own.
bool header_safe(std::string_view text) {
  for (char c : text) {
    if (c == '\r' || c == '\n' || c == '\0') return false;
  }
  return true;
}

}  // namespace

namespace detail {

// One request from start to reply. Every pending Asio handler holds a reference, so the call lives
// exactly as long as it has work on the loop.
class HttpCall : public std::enable_shared_from_this<HttpCall> {
 public:
  // The deadline cannot start here: shared_from_this() needs an owner, and there is none during
  // construction.
  HttpCall(asio::io_context& io, HttpCallback callback)
      : _io(io), _timer(io), _callback(std::move(callback)) {}
  virtual ~HttpCall() = default;

  bool pending() const { return !_done; }

  void cancel() {
    // Dropping the callback also frees what it captured. With `_done` set, aborted operations that
    // still complete reach finish() and stop there.
    _callback = nullptr;
    if (_done) return;
    _done = true;
    _timer.cancel();
    abort();
  }

  // Reports a request that could not start, later from the loop like every other outcome.
  void fail_later(std::string error) {
    // `self` keeps the call alive until the loop runs this, even if the caller dropped its handle.
    // A cancel() in between sets `_done`, and finish() then does nothing.
    asio::post(_io, [self = shared_from_this(), error = std::move(error)] {
      HttpResponse response;
      response.error = error;
      self->finish(std::move(response));
    });
  }

 protected:
  // Ends pending operations without running the callback. It must bear being repeated or called
  // before anything has started: finish() calls it on success and failure alike, so after a
  // timeout it runs twice.
  virtual void abort() = 0;

  void start_deadline(double seconds) {
    _timer.expires_after(std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(seconds)));
    _timer.async_wait([self = shared_from_this()](error_code ec) {
      // A cancelled wait arrives with `ec` set. If the timer had already expired when it was
      // cancelled, `ec` is clear and only `_done` stops the handler.
      if (ec || self->_done) return;
      // The callback is not run from here: abort() makes the pending step fail, and fail() then
      // reports "timed out" in place of that step's own error.
      self->_timed_out = true;
      self->abort();
    });
  }

  void fail(const char* stage, error_code ec) {
    HttpResponse response;
    response.error = _timed_out ? "timed out" : std::string(stage) + ": " + ec.message();
    finish(std::move(response));
  }

  void finish(HttpResponse response) {
    if (_done) return;
    _done = true;
    _timer.cancel();
    abort();
    // Moved out before it runs, so a callback that calls cancel() on its own handle does not
    // destroy the function being executed.
    HttpCallback callback = std::move(_callback);
    _callback = nullptr;
    if (callback) callback(std::move(response));
  }

  asio::io_context& _io;

 private:
  asio::steady_timer _timer;
  HttpCallback _callback;
  bool _done = false;
  bool _timed_out = false;
};

namespace {

// The exchange over one stream type, plain or TLS; `if constexpr` picks the steps that differ.
// Stream, request, buffer and parser are members because pending operations refer to them, and the
// `self` in each handler keeps them alive until it has run.
template <class Stream>
class HttpExchange final : public HttpCall {
 public:
  HttpExchange(asio::io_context& io, HttpCallback callback, Url url,
               http::request<http::string_body> request, bool inflate, std::size_t max_body)
      : HttpCall(io, std::move(callback)),
        _resolver(io),
        _stream(make_stream(io)),
        _url(std::move(url)),
        _request(std::move(request)),
        _inflate(inflate),
        _max_body(max_body) {
    // Limits the body as received; a gzip body is held to the same number again once inflated.
    _parser.body_limit(max_body);
  }

  void start(double timeout_seconds) {
    start_deadline(timeout_seconds);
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

 private:
  static Stream make_stream(asio::io_context& io) {
    if constexpr (std::is_same_v<Stream, beast::tcp_stream>) {
      return Stream(io);
    } else {
      return Stream(io, tls_context());
    }
  }

  std::shared_ptr<HttpExchange> shared_this() {
    return std::static_pointer_cast<HttpExchange>(shared_from_this());
  }

  void abort() override {
    _resolver.cancel();
    error_code ignored;
    // Closing makes a pending connect, read or write complete with an error. A TLS connection is
    // dropped without a closing exchange, as it is not used again.
    beast::get_lowest_layer(_stream).socket().close(ignored);
  }

  void connect(const tcp::resolver::results_type& results) {
    beast::get_lowest_layer(_stream).async_connect(
        results, [self = shared_this()](error_code ec, const tcp::endpoint&) {
          if (ec) return self->fail("connect", ec);
          self->handshake();
        });
  }

  void handshake() {
    if constexpr (std::is_same_v<Stream, beast::tcp_stream>) {
      send();
    } else {
      if (!prepare_tls(_stream.native_handle(), _url.host)) {
        // This runs inside the connect handler, so even a direct failure reaches the callback from
        // the loop and not from request().
        return fail("tls", asio::error::make_error_code(asio::error::invalid_argument));
      }
      _stream.async_handshake(asio::ssl::stream_base::client,
                              [self = shared_this()](error_code ec) {
                                if (ec) return self->fail("tls handshake", ec);
                                self->send();
                              });
    }
  }

  void send() {
    http::async_write(_stream, _request, [self = shared_this()](error_code ec, std::size_t) {
      if (ec) return self->fail("send", ec);
      self->receive();
    });
  }

  void receive() {
    http::async_read(_stream, _buffer, _parser, [self = shared_this()](error_code ec, std::size_t) {
      if (ec) return self->fail("receive", ec);
      self->deliver();
    });
  }

  void deliver() {
    // A 404 or 500 is a reply like any other: `error` stays empty and the caller judges by
    // `status`.
    auto& message = _parser.get();
    HttpResponse response;
    response.status = static_cast<int>(message.result_int());
    // Copied before inflating and not adjusted after it, so Content-Encoding and Content-Length
    // still describe the compressed body.
    for (const auto& field : message) {
      response.headers.emplace_back(std::string(field.name_string()), std::string(field.value()));
    }
    response.body = std::move(message.body());
    const auto encoding = response.header("content-encoding");
    // An empty body is left alone: a 304 may name gzip without carrying data, and gunzip() would
    // reject that as truncated.
    if (_inflate && encoding && !response.body.empty() &&
        (same_text_ignoring_case(*encoding, "gzip") ||
         same_text_ignoring_case(*encoding, "x-gzip"))) {
      auto inflated = gunzip(response.body, _max_body);
      if (!inflated) {
        HttpResponse broken;
        broken.error = "receive: the compressed reply is corrupt or too large";
        return finish(std::move(broken));
      }
      response.body = std::move(*inflated);
    }
    finish(std::move(response));
  }

  tcp::resolver _resolver;
  Stream _stream;
  Url _url;
  http::request<http::string_body> _request;
  bool _inflate;
  std::size_t _max_body;
  beast::flat_buffer _buffer;
  http::response_parser<http::string_body> _parser;
};

}  // namespace
}  // namespace detail

void HttpHandle::cancel() {
  if (_call) _call->cancel();
}

bool HttpHandle::pending() const {
  return _call && _call->pending();
}

HttpClient::HttpClient(EventLoop& loop) : _loop(loop) {}

namespace {

// `settings` supplies only the gzip flag and the timeout here; its body has already been moved
// into `request`.
template <class Stream>
std::shared_ptr<detail::HttpCall> start_exchange(asio::io_context& io, HttpCallback callback,
                                                 Url url, http::request<http::string_body> request,
                                                 const HttpRequest& settings,
                                                 std::size_t max_body) {
  auto exchange = std::make_shared<detail::HttpExchange<Stream>>(
      io, std::move(callback), std::move(url), std::move(request), settings.accept_gzip, max_body);
  exchange->start(settings.timeout_seconds);
  return exchange;
}

// The reason a request cannot be sent, or empty when it can.
std::string check_request(const HttpRequest& request, const std::optional<Url>& url,
                          http::verb verb) {
  if (!url || url->scheme == "ws" || url->scheme == "wss")
    return "not an http address: " + request.url;
  // Beast matches method names with regard to case, so "GET" is known and "get" is not.
  if (verb == http::verb::unknown) return "unknown method: " + request.method;
  for (const auto& [name, value] : request.headers) {
    if (name.empty() || !header_safe(name) || !header_safe(value))
      return "malformed header: " + name;
  }
  return {};
}

}  // namespace

HttpHandle HttpClient::request(HttpRequest settings, HttpCallback callback) {
  auto& io = detail::io_context(_loop);
  const auto url = parse_url(settings.url);
  const http::verb verb = http::string_to_verb(settings.method);
  if (const std::string problem = check_request(settings, url, verb); !problem.empty()) {
    // This exchange is never started. It only carries the problem through the loop and gives the
    // caller an ordinary handle, hence the empty URL and request.
    auto call = std::make_shared<detail::HttpExchange<beast::tcp_stream>>(
        io, std::move(callback), Url{}, http::request<http::string_body>{}, false, 0);
    call->fail_later(problem);
    return HttpHandle(call);
  }

  http::request<http::string_body> request{verb, url->target, 11};
  request.set(http::field::host, url->host_header());
  request.set(http::field::user_agent, "drovik");
  if (settings.accept_gzip) request.set(http::field::accept_encoding, "gzip");
  // set() replaces, so the caller's headers override the defaults above, and of two with the same
  // name the later one stays.
  for (const auto& [name, value] : settings.headers) request.set(name, value);
  request.body() = std::move(settings.body);
  // Has to follow the body, since Content-Length is derived from its size.
  request.prepare_payload();

  if (url->secure) {
    return HttpHandle(start_exchange<beast::ssl_stream<beast::tcp_stream>>(
        io, std::move(callback), *url, std::move(request), settings, _max_body_bytes));
  }
  return HttpHandle(start_exchange<beast::tcp_stream>(
      io, std::move(callback), *url, std::move(request), settings, _max_body_bytes));
}

}  // namespace drovik::net
