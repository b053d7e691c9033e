/*
 * Serves the metrics page over HTTP on an event loop, with one short session per connection.
 * `open` binds the port and starts a chain in which each completed accept leads to the next; a
 * session reads one request, answers it and shuts down its sending side. Pending handlers keep a
 * session alive, while the listener's own handlers hold a bare `this`. Listener and sessions share
 * the page function and a plain int counting open sessions, so the loop's handlers must not run in
 * parallel.
 */
#include "server/api/metrics_listener.hpp"

#include <boost/asio.hpp>
#include <boost/beast.hpp>

#include "server/api/listening_socket.hpp"

namespace drovik::server {

namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;

constexpr auto REQUEST_TIMEOUT = std::chrono::seconds(10);
// A scraper opens one connection now and then; more than this at once is not a scraper.
constexpr int MAX_OPEN = 8;

using Page = std::function<std::string()>;

class MetricsSession : public std::enable_shared_from_this<MetricsSession> {
 public:
  // The count goes up here and down in the destructor, so a session frees its place however it
  // ends, a failed read or a timeout included.
  MetricsSession(tcp::socket socket, std::shared_ptr<const Page> page, std::shared_ptr<int> open)
      : _stream(std::move(socket)), _page(std::move(page)), _open(std::move(open)) {
    ++*_open;
  }
  ~MetricsSession() { --*_open; }

  // Kept out of the constructor because `shared_from_this` needs an existing `shared_ptr` owner.
  // The deadline is set once and covers both reading and writing. If the read fails, nothing holds
  // the session any more and the connection closes without an answer.
  void start() {
    _parser.header_limit(8 * 1024);
    _parser.body_limit(0);
    _stream.expires_after(REQUEST_TIMEOUT);
    http::async_read(_stream, _buffer, _parser,
                     [self = shared_from_this()](beast::error_code ec, std::size_t) {
                       if (!ec) self->answer();
                     });
  }

 private:
  void answer() {
    const auto& request = _parser.get();
    const std::string_view target = request.target();
    const bool known = target.substr(0, target.find('?')) == "/metrics";
    const bool readable =
        request.method() == http::verb::get || request.method() == http::verb::head;
    _response.version(request.version());
    _response.keep_alive(false);
    _response.set(http::field::server, "drovik-server");
    if (known && readable) {
      _response.result(http::status::ok);
      _response.set(http::field::content_type, "text/plain; version=0.0.4; charset=utf-8");
      _response.body() = (*_page)();
    } else {
      _response.result(known ? http::status::method_not_allowed : http::status::not_found);
      _response.set(http::field::content_type, "text/plain; charset=utf-8");
      _response.body() = known ? "GET or HEAD only\n" : "only /metrics is here\n";
    }
    _response.prepare_payload();
    // Cleared only after `prepare_payload` has set Content-Length, so HEAD reports the length GET
    // would send.
    if (request.method() == http::verb::head) _response.body().clear();
    http::async_write(_stream, _response,
                      [self = shared_from_this()](beast::error_code, std::size_t) {
                        beast::error_code ignored;
                        self->_stream.socket().shutdown(tcp::socket::shutdown_send, ignored);
                      });
  }

  beast::tcp_stream _stream;
  std::shared_ptr<const Page> _page;
  std::shared_ptr<int> _open;
  beast::flat_buffer _buffer;
  http::request_parser<http::empty_body> _parser;
  http::response<http::string_body> _response;
};

class AsioMetricsListener final : public MetricsListener {
 public:
  AsioMetricsListener(asio::io_context& io, Page page)
      : _acceptor(io), _retry(io), _page(std::make_shared<const Page>(std::move(page))) {}

  bool listen(const std::string& bind, uint16_t port, std::string& error) {
    if (!open_listening(_acceptor, bind, port, " for metrics", error)) return false;
    accept();
    return true;
  }

  // Read from the socket, so after listening on port 0 it gives the port the system chose. It
  // throws once the acceptor is closed.
  uint16_t port() const override { return _acceptor.local_endpoint().port(); }

  void close() override {
    beast::error_code ignored;
    _acceptor.close(ignored);
    _retry.cancel();
  }

 private:
  void accept() {
    _acceptor.async_accept([this](beast::error_code ec, tcp::socket socket) {
      // `close` ends the chain here: the cancelled accept returns without starting another.
      if (ec == asio::error::operation_aborted) return;
      if (ec) {
        // Out of descriptors, most often: waiting beats spinning.
        _retry.expires_after(std::chrono::seconds(1));
        _retry.async_wait([this](beast::error_code wait_ec) {
          if (!wait_ec) accept();
        });
        return;
      }
      // With eight sessions open the new socket is dropped, which closes it, and accepting goes
      // on.
      if (*_open < MAX_OPEN) {
        std::make_shared<MetricsSession>(std::move(socket), _page, _open)->start();
      }
      accept();
    });
  }

  tcp::acceptor _acceptor;
  asio::steady_timer _retry;
  std::shared_ptr<const Page> _page;
  std::shared_ptr<int> _open = std::make_shared<int>(0);
};

}  // namespace

std::unique_ptr<MetricsListener> MetricsListener::open(asio::io_context& io,
                                                       const std::string& bind, uint16_t port,
                                                       Page page, std::string& error) {
  auto listener = std::make_unique<AsioMetricsListener>(io, std::move(page));
  if (!listener->listen(bind, port, error)) return nullptr;
  return listener;
}

}  // namespace drovik::server
