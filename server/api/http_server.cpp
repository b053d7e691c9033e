// The network side of the server: the listener, HTTP sessions that hand requests to the router,
// and WebSocket sessions for the tables. The only file of the server that sees Beast and Asio.

#include <boost/asio.hpp>
#include <boost/beast.hpp>
#include <boost/json.hpp>
#include <chrono>
#include <cstring>
#include <deque>
#include <fstream>
#include <random>
#include <sstream>

#include <sys/resource.h>

#include "server/api/access_log.hpp"
#include "server/api/client_address.hpp"
#include "server/api/connection_book.hpp"
#include "server/api/listening_socket.hpp"
#include "server/api/metrics.hpp"
#include "server/api/metrics_listener.hpp"
#include "server/api/router.hpp"
#include "server/api/server.hpp"
#include "server/api/static_files.hpp"
#include "server/db/open_storage.hpp"
#include "server/db/storage_pool.hpp"
#include "server/lobby/lobby_guard.hpp"
#include "server/lobby/log.hpp"
#include "server/table/table_manager.hpp"

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
namespace json = boost::json;
using tcp = asio::ip::tcp;

namespace drovik::server {

namespace {

constexpr auto IDLE_TIMEOUT = std::chrono::seconds(60);
// Strong bots search on this many threads of their own; a search takes a few milliseconds, so
// two serve hundreds of tables, and beyond this many waiting the easy bot moves at once.
constexpr int BOT_THREADS = 2;
constexpr std::size_t BOT_QUEUE = 64;
constexpr int TABLE_SEND_BUFFER = 256 * 1024;
// Descriptors kept free of connections: the database, its journal, the log, a few spare.
constexpr int RESERVED_DESCRIPTORS = 64;
constexpr int64_t ACCEPT_RETRY_FIRST_MS = 50;
constexpr int64_t ACCEPT_RETRY_MAX_MS = 2000;
constexpr auto COUNTER_SAVE_INTERVAL = std::chrono::seconds(60);
// Access-log lines wait at most this long to be written in one batch.
constexpr auto ACCESS_LOG_FLUSH = std::chrono::milliseconds(100);
// After the last round of a graceful stop, the time its result has to reach the players.
constexpr auto FAREWELL = std::chrono::milliseconds(500);
constexpr std::string_view TABLE_ROUTE = "/api/table/<id>";

double seconds_since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

int64_t steady_ms() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// What every session needs from the server.
struct Core {
  TableManager& tables;
  ApiRouter& router;
  StorageJobs& storage;
  LobbyGuard& guard;
  Clock& clock;
  std::function<void()> reschedule;  // after anything that may move a table's timers
  ConnectionLimits limits;
  ClientAddress client_address;
  ConnectionBook book;
  const StaticFiles* files;  // the web client's page, or null without --web
  AccessLog& access;
  Metrics& metrics;
};

std::string peer_of(const tcp::socket& socket) {
  beast::error_code ec;
  auto remote = socket.remote_endpoint(ec);
  if (ec) return "";
  return canonical_address(remote.address().to_string()).value_or("");
}

// Paces one socket's messages: a burst, then a steady rate.
class MessagePace {
 public:
  MessagePace(double per_second, int burst)
      : _per_ms(per_second / 1000.0), _burst(burst), _tokens(burst) {}

  bool allow(int64_t now_ms) {
    _tokens = std::min<double>(_burst, _tokens + static_cast<double>(now_ms - _last) * _per_ms);
    _last = now_ms;
    if (_tokens < 1) return false;
    _tokens -= 1;
    return true;
  }

 private:
  double _per_ms;
  int _burst;
  double _tokens;
  int64_t _last = steady_ms();
};

class WsSession final : public TableClient, public std::enable_shared_from_this<WsSession> {
 public:
  WsSession(tcp::socket socket, Core& core, std::string table_id, std::string address,
            ConnectionBook::Ticket ticket)
      : _ws(std::move(socket)),
        _core(core),
        _table(std::move(table_id)),
        _address(std::move(address)),
        _ticket(std::move(ticket)),
        _pace(core.limits.messages_per_second, core.limits.message_burst),
        _timer(_ws.get_executor()) {}

  // The connection's one access-log line, with how long it was open.
  ~WsSession() override {
    _core.access.record(_address, "GET", _target, _upgraded ? 101 : 400,
                        seconds_since(_opened) * 1000);
  }

  void start(http::request<http::string_body> request) {
    // The kernel's buffer is part of the queue to a client: keep it to a fixed size too.
    beast::error_code ignored;
    beast::get_lowest_layer(_ws).socket().set_option(
        asio::socket_base::send_buffer_size(TABLE_SEND_BUFFER), ignored);
    _ws.set_option(websocket::stream_base::timeout::suggested(beast::role_type::server));
    _ws.read_message_max(MAX_BODY_BYTES);
    _target = std::string(request.target());
    _ws.async_accept(request, [self = shared_from_this()](beast::error_code ec) {
      if (ec) return;
      self->_upgraded = true;
      self->read();
      self->await_hello();
    });
  }

  void send(std::string text) override {
    if (_closing || _dropped) return;
    if (_queued_bytes + text.size() > _core.limits.output_bytes) {
      // The client reads slower than its table talks: drop it as if it had gone away. Later,
      // not here: the table is in the middle of sending.
      _dropped = true;
      log_line("table " + _table + ": a client fell " + std::to_string(_queued_bytes) +
               " bytes behind and was dropped");
      asio::post(_ws.get_executor(), [self = shared_from_this()] { self->drop(); });
      return;
    }
    _queued_bytes += text.size();
    _outbox.push_back(std::move(text));
    if (_outbox.size() == 1 && !_held) write_next();
  }

  void delay_output(int64_t ms) override {
    if (ms <= 0 || _held) return;
    _held = true;
    _timer.cancel();
    _timer.expires_after(std::chrono::milliseconds(ms));
    _timer.async_wait([self = shared_from_this()](beast::error_code ec) {
      if (ec) return;
      self->_held = false;
      if (!self->_outbox.empty()) {
        self->write_next();
      } else if (self->_closing) {
        self->close_now();
      }
    });
  }

  void close() override {
    if (_closing) return;
    _closing = true;
    // The table let go of this connection itself; nothing more to report to it.
    _attached = false;
    if (_outbox.empty() && !_held) close_now();
  }

 private:
  // A socket that upgraded and then says nothing would hold a descriptor for good.
  void await_hello() {
    _timer.expires_after(std::chrono::milliseconds(_core.limits.hello_ms));
    _timer.async_wait([self = shared_from_this()](beast::error_code ec) {
      if (ec || self->_hello_done || self->_held) return;
      log_line("table " + self->_table + ": " + self->_address + " said no hello in time");
      self->drop();
    });
  }

  void read() {
    _ws.async_read(
        _in, [self = shared_from_this()](beast::error_code ec, size_t) { self->on_read(ec); });
  }

  void leave_table() {
    if (!_attached) return;
    _attached = false;
    _core.tables.disconnected(_table, this);
    _core.reschedule();
  }

  void drop() {
    _timer.cancel();
    leave_table();
    beast::error_code ignored;
    beast::get_lowest_layer(_ws).socket().shutdown(tcp::socket::shutdown_both, ignored);
    beast::get_lowest_layer(_ws).close();
  }

  void on_read(beast::error_code ec) {
    if (ec || _dropped) {
      _timer.cancel();  // nothing more to wait for: let the session and its ticket go
      return leave_table();
    }
    std::string text = beast::buffers_to_string(_in.data());
    _in.consume(_in.size());
    if (_hello_done && !_pace.allow(steady_ms())) {
      if (!_told_to_slow_down) {
        _told_to_slow_down = true;
        send(R"({"t":"error","msg":"Too many messages. Please slow down.","fatal":false})");
      }
      return read();
    }
    _told_to_slow_down = false;
    boost::system::error_code perr;
    json::value v = json::parse(text, perr);
    if (_closing) return read();
    if (perr || !v.is_object()) {
      if (!_hello_done) {
        send(R"({"t":"error","msg":"Say hello first.","fatal":true})");
        close();
      } else {
        send(R"({"t":"error","msg":"Messages must be JSON objects.","fatal":false})");
      }
      return read();
    }
    if (!_hello_done) {
      _hello_done = true;
      _timer.cancel();
      return check_hello(std::move(v.get_object()));
    }
    if (_attached) {
      _core.tables.message(_table, this, v.get_object());
    }
    _core.reschedule();
    read();
  }

  // The hello's token is checked by a storage job; nothing more is read until it is answered,
  // so the messages after it wait for the table.
  void check_hello(json::object message) {
    const auto credentials = TableManager::hello_credentials(message);
    if (!credentials) return join_table(message, AuthCheck{});  // told to say hello first
    auto job = [self = shared_from_this(), credentials = *credentials,
                message = std::move(message)](Storage& storage) -> StorageJobs::Then {
      const TokenCheck token = Lobby(storage, self->_core.clock).check_token(credentials);
      return [self, token, message] {
        self->join_table(message, self->_core.guard.judge(token, self->_address));
      };
    };
    if (_core.storage.run(StorageJobs::Kind::request, std::move(job))) return;
    send(json::serialize(json::object{{"t", "error"}, {"msg", SERVER_BUSY}, {"fatal", true}}));
    close();
    read();
  }

  void join_table(const json::object& message, const AuthCheck& auth) {
    // A client that went while its token was checked is still attached, and reading finds it
    // gone and lets the table know.
    _attached = _core.tables.hello(_table, message, this, auth);
    _core.reschedule();
    read();
  }

  void write_next() {
    _ws.text(true);
    _ws.async_write(asio::buffer(_outbox.front()),
                    [self = shared_from_this()](beast::error_code ec, size_t) {
                      self->_queued_bytes -= self->_outbox.front().size();
                      self->_outbox.pop_front();
                      if (ec) {
                        self->_outbox.clear();
                        self->_queued_bytes = 0;
                        return;
                      }
                      if (!self->_outbox.empty()) {
                        self->write_next();
                      } else if (self->_closing) {
                        self->close_now();
                      }
                    });
  }

  void close_now() {
    _ws.async_close(websocket::close_code::normal,
                    [self = shared_from_this()](beast::error_code) {});
  }

  websocket::stream<beast::tcp_stream> _ws;
  Core& _core;
  std::string _table;
  std::string _address;
  std::string _target;
  std::chrono::steady_clock::time_point _opened = std::chrono::steady_clock::now();
  bool _upgraded = false;
  ConnectionBook::Ticket _ticket;
  beast::flat_buffer _in;
  std::deque<std::string> _outbox;
  size_t _queued_bytes = 0;
  MessagePace _pace;
  bool _told_to_slow_down = false;
  bool _dropped = false;
  asio::steady_timer _timer;  // the hello deadline, then the hold of a delayed answer
  bool _held = false;
  bool _hello_done = false;
  bool _attached = false;
  bool _closing = false;
};

class HttpSession final : public std::enable_shared_from_this<HttpSession> {
 public:
  HttpSession(tcp::socket socket, Core& core, std::string peer, ConnectionBook::Ticket ticket)
      : _stream(std::move(socket)),
        _core(core),
        _peer(std::move(peer)),
        _ticket(std::move(ticket)),
        _timer(_stream.get_executor()) {}

  void start() { read(); }

 private:
  void read() {
    _parser.emplace();
    _parser->body_limit(MAX_BODY_BYTES);
    _parser->header_limit(16 * 1024);
    _stream.expires_after(IDLE_TIMEOUT);
    http::async_read(
        _stream, _buffer, *_parser,
        [self = shared_from_this()](beast::error_code ec, size_t) { self->on_read(ec); });
  }

  void on_read(beast::error_code ec) {
    if (ec == http::error::end_of_stream || ec == beast::error::timeout ||
        ec == asio::error::operation_aborted || ec == asio::error::connection_reset) {
      return shutdown();
    }
    _started = std::chrono::steady_clock::now();
    if (ec) {
      std::string why = ec == http::error::body_limit ? "The request is too large."
                                                      : "The request could not be read.";
      _keep_alive = false;
      _method = "-";
      _target = "-";
      _route = "other";
      _address = _peer;
      _head = false;
      return reply(400, json::serialize(json::object{{"error", why}}), 11);
    }
    http::request<http::string_body> request = _parser->release();
    std::optional<std::string_view> forwarded;
    if (auto it = request.find("x-forwarded-for"); it != request.end()) forwarded = it->value();
    std::string address = _core.client_address.of(_peer, forwarded);
    _method = std::string(request.method_string().substr(0, 16));
    _target = std::string(request.target());
    _route = route_label(_target);
    _address = address;
    _head = request.method() == http::verb::head;
    if (websocket::is_upgrade(request)) {
      std::string table = table_id_of(std::string(request.target()));
      if (!table.empty()) _route = TABLE_ROUTE;
      if (table.empty()) {
        _keep_alive = false;
        return reply(404, R"({"error":"There is nothing here."})", request.version());
      }
      if (_core.client_address.is_trusted(_peer)) {
        // Through a proxy: count the table socket against the client it carries.
        _ticket = {};
        if (!_core.book.admit(address, _ticket)) {
          log_line("refused a table connection from " + address + ": too many open");
          _keep_alive = false;
          return reply(429, R"({"error":"Too many connections from here."})", request.version());
        }
      }
      _stream.expires_never();
      _core.metrics.request(TABLE_ROUTE, 101, seconds_since(_started));
      std::make_shared<WsSession>(_stream.release_socket(), _core, table, address,
                                  std::move(_ticket))
          ->start(std::move(request));
      return;
    }
    if (_core.files != nullptr && StaticFiles::handles(request.method_string(), request.target())) {
      _keep_alive = request.keep_alive();
      _route = "static";
      return reply_file(_core.files->get(request.target(), request[http::field::accept_encoding],
                                         request[http::field::if_none_match]),
                        request.version(), request.method() == http::verb::head);
    }
    HttpRequest in;
    in.method = std::string(request.method_string());
    in.target = std::string(request.target());
    if (auto it = request.find("x-player"); it != request.end()) {
      in.x_player = std::string(it->value());
    }
    in.body = std::move(request.body());
    in.address = address;
    _keep_alive = request.keep_alive();
    // The connection reads nothing more until the answer is out, so its answers keep its order.
    _core.router.handle(in, [self = shared_from_this(), version = request.version()](
                                HttpResponse out) { self->answer(std::move(out), version); });
  }

  void answer(HttpResponse out, unsigned version) {
    _core.reschedule();
    if (out.delay_ms <= 0) return reply(out.status, std::move(out.body), version);
    // A failed guess is answered late; the connection reads nothing more meanwhile.
    _timer.expires_after(std::chrono::milliseconds(out.delay_ms));
    _timer.async_wait(
        [self = shared_from_this(), out = std::move(out), version](beast::error_code ec) mutable {
          if (ec) return self->shutdown();
          self->reply(out.status, std::move(out.body), version);
        });
  }

  void reply(int status, std::string body, unsigned version) {
    auto response = std::make_shared<http::response<http::string_body>>(
        static_cast<http::status>(status), version);
    response->set(http::field::server, "drovik-server");
    response->set(http::field::content_type, "application/json");
    response->keep_alive(_keep_alive);
    const std::size_t length = body.size();
    if (!_head) response->body() = std::move(body);
    response->prepare_payload();
    if (_head) response->content_length(length);
    account(status);
    send(std::move(response));
  }

  // The request's access-log line and figures.
  void account(int status) {
    const double seconds = seconds_since(_started);
    _core.access.record(_address, _method, _target, status, seconds * 1000);
    _core.metrics.request(_route, status, seconds);
  }

  void reply_file(StaticReply file, unsigned version, bool head) {
    auto response = std::make_shared<http::response<http::string_body>>(
        static_cast<http::status>(file.status), version);
    response->set(http::field::server, "drovik-server");
    response->set(http::field::content_type, file.content_type);
    response->set(http::field::vary, "Accept-Encoding");
    response->set("X-Content-Type-Options", "nosniff");
    if (!file.etag.empty()) response->set(http::field::etag, file.etag);
    if (!file.cache_control.empty()) response->set(http::field::cache_control, file.cache_control);
    if (!file.content_encoding.empty()) {
      response->set(http::field::content_encoding, file.content_encoding);
    }
    response->keep_alive(_keep_alive);
    const std::size_t length = file.body.size();
    if (!head) response->body() = std::move(file.body);
    response->prepare_payload();
    // HEAD tells the length of what GET would send, and sends nothing.
    if (head) response->content_length(length);
    account(file.status);
    send(std::move(response));
  }

  void send(std::shared_ptr<http::response<http::string_body>> response) {
    http::async_write(_stream, *response,
                      [self = shared_from_this(), response](beast::error_code ec, size_t) {
                        if (ec || !self->_keep_alive) return self->shutdown();
                        self->read();
                      });
  }

  void shutdown() {
    beast::error_code ignored;
    _stream.socket().shutdown(tcp::socket::shutdown_send, ignored);
  }

  beast::tcp_stream _stream;
  Core& _core;
  std::string _peer;
  ConnectionBook::Ticket _ticket;
  asio::steady_timer _timer;
  beast::flat_buffer _buffer;
  std::optional<http::request_parser<http::string_body>> _parser;
  bool _keep_alive = true;
  // The request being answered, for its access-log line and figures.
  std::chrono::steady_clock::time_point _started;
  std::string _method, _target, _address;
  std::string_view _route;
  bool _head = false;
};

std::optional<std::string> read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

class AsioServer final : public Server {
 public:
  AsioServer(std::vector<std::unique_ptr<Storage>> connections,
             std::vector<GuessCounter> guess_counters, std::shared_ptr<const rules::Deck> deck,
             std::unique_ptr<StaticFiles> files, std::unique_ptr<Storage> registry_storage,
             const ServerConfig& config)
      : _guard(_clock, config.limits),
        _pool(std::move(connections), config.storage_queue,
              [this](StorageJobs::Then then) {
                // What a storage job found is answered on the loop, and the tables' timer
                // follows (a settled round starts its countdown).
                asio::post(_io, [this, then = std::move(then)] {
                  then();
                  reschedule();
                });
              }),
        _registry_storage(std::move(registry_storage)),
        _registry(registry_for(_registry_storage.get(), config)),
        _tables(_pool, _guard, _clock, std::move(deck), config.timing,
                config.deal_seed ? *config.deal_seed : std::random_device{}(),
                config.deal_seed ? DealSeeds::fixed : DealSeeds::random,
                [this] { return _table_clock.now(); }),
        _router(_pool, _guard, _clock, _tables),
        _files(std::move(files)),
        _access_log(config.access_log, [this] { flush_access_log_soon(); }),
        _core{_tables,
              _router,
              _pool,
              _guard,
              _clock,
              [this] { reschedule(); },
              config.connections,
              ClientAddress(config.connections.trusted_proxies),
              ConnectionBook(config.connections.per_address, connection_cap(config.connections)),
              _files.get(),
              _access_log,
              _metrics},
        _grace(std::chrono::seconds(config.grace_seconds)),
        _acceptor(_io),
        _accept_retry(_io),
        _save_timer(_io),
        _timer(_io),
        _flush_timer(_io),
        _grace_timer(_io),
        _beat_timer(_io),
        _signals(_io),
        _work(asio::make_work_guard(_io)),
        _bot_runner(BOT_THREADS, BOT_QUEUE, [this](std::function<void()> done) {
          // A finished search plays its move on the loop, and the tables' timer follows.
          asio::post(_io, [this, done = std::move(done)] {
            done();
            reschedule();
          });
        }) {
    _tables.use_bot_runner(&_bot_runner);
    _tables.strong_bots_at_practice(config.strong_practice);
    _tables.name_tables_after(config.instance);
    _tables.share_tables_through(_registry.get());
    _clock.set_offset(config.clock_offset);
    _guard.load(guess_counters);
    if (config.handle_signals) {
      _signals.add(SIGINT);
      _signals.add(SIGTERM);
      await_signal();
    }
  }

  // Every storage job taken is done before the loop and what the jobs answer to go.
  ~AsioServer() override { _pool.finish(); }
  AsioServer(const AsioServer&) = delete;
  AsioServer& operator=(const AsioServer&) = delete;

  // The figures at /metrics, from another address; false with `error` filled when it cannot
  // listen there.
  bool serve_metrics(const std::string& bind, uint16_t port, std::string& error) {
    _metrics_listener = MetricsListener::open(
        _io, bind, port, [this] { return _metrics.page(live_figures()); }, error);
    return _metrics_listener != nullptr;
  }

  bool listen(const std::string& bind, uint16_t port, std::string& error) {
    return open_listening(_acceptor, bind, port, "", error);
  }

  // Several servers over one database: what an earlier run of this instance left is deleted,
  // and the first heartbeat is written before the server says it is listening.
  void join_instances() {
    if (!_registry) return;
    _beat_ok = _registry->leave() && _tables.beat();
    if (!_beat_ok)
      log_line("instance " + _registry->name() + ": cannot register in the database yet");
  }

  uint16_t port() const override { return _acceptor.local_endpoint().port(); }
  uint16_t metrics_port() const override {
    return _metrics_listener ? _metrics_listener->port() : 0;
  }
  Clock& clock() override { return _clock; }
  TableClock& table_clock() override { return _table_clock; }

  void run() override {
    accept();
    reschedule();
    save_counters_later();
    beat_later();
    _io.run();
  }

  void stop() override {
    asio::post(_io, [this] { shut_down(); });
  }

 private:
  void shut_down() {
    if (_stopped) return;
    _stopped = true;
    beast::error_code ignored;
    _acceptor.close(ignored);
    _accept_retry.cancel();
    _timer.cancel();
    _signals.cancel();
    _grace_timer.cancel();
    _flush_timer.cancel();
    _beat_timer.cancel();
    if (_metrics_listener) _metrics_listener->close();
    // The others stop sending players here before the tables go.
    if (_registry && !_tables.draining()) _registry->leave();
    _tables.close_all();
    _save_timer.cancel();
    save_guess_counters();
    // The storage work already queued (a settlement, the counters) is stored before the stop.
    _pool.finish();
    _access_log.flush();
    _work.reset();
    _io.stop();
  }

  // SIGTERM with a grace time drains: no new tables, the rounds in play go on until they end or
  // the time is up. SIGINT, a second signal, or no grace time: stop now.
  void await_signal() {
    _signals.async_wait([this](beast::error_code ec, int signal) {
      if (ec) return;
      if (signal == SIGTERM && _grace.count() > 0 && !_tables.draining()) {
        log_line("signal " + std::to_string(signal) +
                 ": opening no new tables; the rounds in play have " +
                 std::to_string(_grace.count()) + " s to finish");
        _tables.drain();
        _grace_timer.expires_after(_grace);
        _grace_timer.async_wait([this](beast::error_code wait_ec) {
          if (wait_ec) return;
          log_line("the grace time is over: shutting down");
          shut_down();
        });
        await_signal();
        reschedule();
        return;
      }
      log_line("signal " + std::to_string(signal) + ": shutting down");
      shut_down();
    });
  }

  LiveFigures live_figures() const {
    LiveFigures live;
    live.tables = _tables.table_count();
    live.players = _tables.players();
    live.rounds_ended = _tables.rounds_ended();
    live.rounds_last_minute = _tables.rounds_in_last_minute();
    live.storage_errors = _tables.storage_errors();
    live.storage_waiting = _pool.waiting();
    live.open_connections = static_cast<int>(_core.book.open());
    live.draining = _tables.draining();
    return live;
  }

  void flush_access_log_soon() {
    if (_stopped) return;  // the last lines are written as the server goes
    _flush_timer.expires_after(ACCESS_LOG_FLUSH);
    _flush_timer.async_wait([this](beast::error_code ec) {
      if (!ec) _access_log.flush();
    });
  }

  // Connections in all: what was asked, or what the descriptor limit leaves room for.
  static int connection_cap(const ConnectionLimits& limits) {
    if (limits.total > 0) return limits.total;
    rlimit files{};
    if (getrlimit(RLIMIT_NOFILE, &files) != 0 || files.rlim_cur == RLIM_INFINITY) return 100000;
    return std::max<int>(
        8, static_cast<int>(std::min<rlim_t>(files.rlim_cur, 1000000)) - RESERVED_DESCRIPTORS);
  }

  void accept() {
    _acceptor.async_accept([this](beast::error_code ec, tcp::socket socket) {
      if (ec == asio::error::operation_aborted) return;
      if (ec) return accept_later(ec);
      _accept_delay_ms = 0;
      std::string peer = peer_of(socket);
      // A trusted proxy's socket carries many clients: they are counted once they are known.
      std::string counted = _core.client_address.is_trusted(peer) ? "" : peer;
      ConnectionBook::Ticket ticket;
      if (peer.empty() || !_core.book.admit(counted, ticket)) {
        if (_refusals++ % 1000 == 0) {
          log_line("refusing connections from " + peer + ": " + std::to_string(_core.book.open()) +
                   " open");
        }
        beast::error_code ignored;
        socket.close(ignored);
        return accept();
      }
      socket.set_option(tcp::no_delay(true), ec);
      std::make_shared<HttpSession>(std::move(socket), _core, peer, std::move(ticket))->start();
      accept();
    });
  }

  // Accepting failed (out of descriptors, most often): try again after a growing pause rather
  // than at once, which would spin while nothing can change.
  void accept_later(const beast::error_code& ec) {
    _accept_delay_ms = _accept_delay_ms == 0 ? ACCEPT_RETRY_FIRST_MS
                                             : std::min(ACCEPT_RETRY_MAX_MS, _accept_delay_ms * 2);
    // The errno text: an error_code's message() trips the sanitizer's vptr check in Boost 1.81.
    log_line("cannot accept a connection (" + std::string(std::strerror(ec.value())) +
             "); trying again in " + std::to_string(_accept_delay_ms) + " ms");
    _accept_retry.expires_after(std::chrono::milliseconds(_accept_delay_ms));
    _accept_retry.async_wait([this](beast::error_code wait_ec) {
      if (!wait_ec) accept();
    });
  }

  // The failed-guess counters are kept in memory and written now and then, not at each guess.
  void save_counters_later() {
    _save_timer.expires_after(COUNTER_SAVE_INTERVAL);
    _save_timer.async_wait([this](beast::error_code ec) {
      if (ec) return;
      save_guess_counters();
      save_counters_later();
    });
  }

  void save_guess_counters() {
    auto counters = _guard.counters_to_save();
    if (!counters) return;
    auto job = [this, counters = std::move(*counters)](Storage& storage) -> StorageJobs::Then {
      if (Lobby(storage, _clock).save_guess_counters(counters)) return nullptr;
      return [this] { _guard.not_saved(); };
    };
    if (!_pool.run(StorageJobs::Kind::round, std::move(job))) _guard.not_saved();
  }

  // The heartbeat of an instance, until the server stops or drains. A failure is logged once
  // until a beat succeeds again.
  void beat_later() {
    if (!_registry) return;
    _beat_timer.expires_after(std::chrono::milliseconds(_registry->timing().heartbeat_ms));
    _beat_timer.async_wait([this](beast::error_code ec) {
      if (ec || _tables.draining()) return;
      const bool ok = _tables.beat();
      if (!ok && _beat_ok) log_line("instance " + _registry->name() + ": the heartbeat failed");
      _beat_ok = ok;
      beat_later();
    });
  }

  static std::unique_ptr<InstanceRegistry> registry_for(Storage* storage,
                                                        const ServerConfig& config) {
    if (!storage) return nullptr;
    RegistryTiming timing;
    timing.heartbeat_ms = config.heartbeat_ms;
    timing.live_ms = config.instance_timeout_ms;
    return std::make_unique<InstanceRegistry>(*storage, config.instance, timing, [] {
      return std::chrono::duration_cast<std::chrono::milliseconds>(
                 std::chrono::system_clock::now().time_since_epoch())
          .count();
    });
  }

  // Arms the one timer for the earliest table deadline.
  void reschedule() {
    if (_tables.draining() && !_tables.rounds_in_play() && !_farewell) {
      // The last round ended: its result goes out, then the server stops.
      _farewell = true;
      log_line("the rounds in play have ended: shutting down");
      _grace_timer.cancel();
      _grace_timer.expires_after(FAREWELL);
      _grace_timer.async_wait([this](beast::error_code ec) {
        if (!ec) shut_down();
      });
    }
    int64_t wake = _tables.next_wake();
    int64_t now = _table_clock.now();
    int64_t delay = wake < 0 ? 1000 : std::max<int64_t>(0, wake - now);
    // The armed timer stays when it fires soon enough: compared in the timer's own time, since
    // the tables' clock can be held or moved forward.
    const auto due = asio::steady_timer::clock_type::now() + std::chrono::milliseconds(delay);
    if (_armed && wake >= 0 && _timer.expiry() <= due) return;
    _armed = true;
    _timer.expires_at(due);
    _timer.async_wait([this](beast::error_code ec) {
      if (ec) return;
      _armed = false;
      _tables.tick();
      reschedule();
    });
  }

  Clock _clock;
  TableClock _table_clock;
  LobbyGuard _guard;
  StoragePool _pool;
  // With an instance name: the registry's own connection (its few calls run on the loop).
  std::unique_ptr<Storage> _registry_storage;
  std::unique_ptr<InstanceRegistry> _registry;
  bool _beat_ok = true;
  TableManager _tables;
  ApiRouter _router;
  std::unique_ptr<StaticFiles> _files;
  // Before the loop: a table connection's line is written as the loop lets it go.
  bool _stopped = false;
  AccessLog _access_log;
  Metrics _metrics;
  Core _core;
  std::chrono::seconds _grace;
  bool _farewell = false;
  asio::io_context _io{1};
  tcp::acceptor _acceptor;
  asio::steady_timer _accept_retry;
  int64_t _accept_delay_ms = 0;
  uint64_t _refusals = 0;
  asio::steady_timer _save_timer;
  asio::steady_timer _timer;
  asio::steady_timer _flush_timer;
  asio::steady_timer _grace_timer;  // the grace time of a drain, then the farewell
  asio::steady_timer _beat_timer;
  asio::signal_set _signals;
  asio::executor_work_guard<asio::io_context::executor_type> _work;
  std::unique_ptr<MetricsListener> _metrics_listener;
  // Last, so that it stops (and its threads stop posting) before the loop and the tables go.
  PooledBotRunner _bot_runner;
  bool _armed = false;
};

}  // namespace

std::unique_ptr<Server> Server::create(const ServerConfig& config, std::string& error) {
  auto text = read_file(config.cards_file);
  if (!text) {
    error = "cannot read the card catalogue " + config.cards_file;
    return nullptr;
  }
  auto deck = rules::load_deck(*text);
  if (!deck) {
    error = "bad card catalogue: " + deck.error;
    return nullptr;
  }
  // One connection per storage thread. SQLite has one: it writes one transaction at a time
  // anyway, and ":memory:" is a database of its connection's own.
  const bool postgres = names_postgres(config.db);
  const int threads = postgres ? std::max(1, config.storage_threads) : 1;
  std::vector<std::unique_ptr<Storage>> connections;
  for (int i = 0; i < threads; ++i) {
    auto storage = open_storage(config.db, error);
    if (!storage) {
      error = "cannot open the database " + database_label(config.db) + ": " + error;
      return nullptr;
    }
    connections.push_back(std::move(storage));
  }
  // Several servers over one database: the registry has a connection of its own.
  std::unique_ptr<Storage> registry_storage;
  if (!config.instance.empty()) {
    registry_storage = open_storage(config.db, error);
    if (!registry_storage) {
      error = "cannot open the database " + database_label(config.db) + ": " + error;
      return nullptr;
    }
  }
  Clock start_clock;
  std::vector<GuessCounter> counters = Lobby(*connections.front(), start_clock).guess_counters();
  std::unique_ptr<StaticFiles> files;
  if (!config.web_dir.empty()) {
    files = StaticFiles::load(config.web_dir, error);
    if (!files) {
      error = "cannot serve the web client: " + error;
      return nullptr;
    }
  }
  auto server = std::make_unique<AsioServer>(std::move(connections), std::move(counters), *deck,
                                             std::move(files), std::move(registry_storage), config);
  if (!server->listen(config.bind, config.port, error)) return nullptr;
  server->join_instances();
  if (!config.metrics_bind.empty() &&
      !server->serve_metrics(config.metrics_bind, config.metrics_port, error)) {
    return nullptr;
  }
  return server;
}

}  // namespace drovik::server
