// drovik-load: a small load generator for drovik-server, on one Asio loop.
//
//   drovik-load --port=N me --connections=C --seconds=S
//     C keep-alive connections ask GET /api/me back to back for S seconds; prints requests/s
//     and the latency of one request (median, 99th percentile, worst).
//   drovik-load --port=N tables --tables=T --seconds=S [--pid=P]
//     T practice tables (bots in every seat, the one human on auto-play, "ready" after each
//     result) with a WebSocket each; prints updates/s, rounds finished, and, given the server's
//     pid, the share of one core the server used and the tables one core would sustain.
//     --room=ID seats the players in that room instead of "practice" (at a coin room they
//     share tables, and every round moves coins).
//   drovik-load --port=N table-latency --tables=T --seconds=S
//     T practice tables as above; each seat also sends a message the table answers at once
//     (an unknown one) every 150 ms, and the time to its answer is what a live table waits for
//     the server's thread; prints its median, 99th percentile and worst.
//   --aim=N prints the per-core figure aimed at beside the one measured (with --pid).

#include <unistd.h>
#include <algorithm>
#include <boost/asio.hpp>
#include <boost/beast.hpp>
#include <boost/json.hpp>
#include <chrono>
#include <cstdio>
#include <deque>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
namespace json = boost::json;
using tcp = asio::ip::tcp;
using Clock = std::chrono::steady_clock;

namespace {

struct Options {
  std::string host = "127.0.0.1";
  std::string port = "8787";
  std::string mode;
  int connections = 32;
  int tables = 200;
  int seconds = 10;
  int pid = 0;
  std::string room = "practice";
  long aim = 0;  // the per-core figure aimed at, shown beside the one measured; 0 none
};

// "(aim: N or more)" after a per-core figure, when there is an aim.
void print_aim(const Options& o) {
  if (o.aim > 0) std::printf(" (aim: %ld or more)", o.aim);
}

bool parse(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto value = [&](const char* key) -> const char* {
      std::string k = std::string(key) + "=";
      return a.rfind(k, 0) == 0 ? argv[i] + k.size() : nullptr;
    };
    if (const char* v = value("--host")) {
      o.host = v;
    } else if (const char* v = value("--port")) {
      o.port = v;
    } else if (const char* v = value("--connections")) {
      o.connections = std::atoi(v);
    } else if (const char* v = value("--tables")) {
      o.tables = std::atoi(v);
    } else if (const char* v = value("--seconds")) {
      o.seconds = std::atoi(v);
    } else if (const char* v = value("--room")) {
      o.room = v;
    } else if (const char* v = value("--aim")) {
      o.aim = std::atol(v);
    } else if (const char* v = value("--pid")) {
      o.pid = std::atoi(v);
    } else if (a == "me" || a == "tables" || a == "table-latency") {
      o.mode = a;
    } else {
      std::cerr << "drovik-load: unknown argument " << a << "\n";
      return false;
    }
  }
  return !o.mode.empty() && o.connections > 0 && o.tables > 0 && o.seconds > 0;
}

// One blocking request, for the setup before the timed part.
std::optional<json::object> call(const Options& o, http::verb verb, const std::string& target,
                                 const std::string& body, const std::string& who) {
  asio::io_context io;
  beast::tcp_stream stream(io);
  beast::error_code ec;
  stream.connect(*tcp::resolver(io).resolve(o.host, o.port, ec).begin(), ec);
  if (ec) return std::nullopt;
  http::request<http::string_body> req(verb, target, 11);
  req.set(http::field::host, o.host);
  req.set(http::field::content_type, "application/json");
  if (!who.empty()) req.set("x-player", who);
  req.body() = body;
  req.prepare_payload();
  http::write(stream, req, ec);
  beast::flat_buffer buffer;
  http::response<http::string_body> res;
  if (!ec) http::read(stream, buffer, res, ec);
  if (ec || res.result_int() != 200) return std::nullopt;
  json::value v = json::parse(res.body(), ec);
  if (ec || !v.is_object()) return std::nullopt;
  return v.get_object();
}

std::optional<std::string> new_player(const Options& o, int n) {
  auto made = call(o, http::verb::post, "/api/player",
                   json::serialize(json::object{{"name", "Load" + std::to_string(n % 10000)},
                                                {"avatar", n % 12}}),
                   "");
  if (!made) return std::nullopt;
  return json::value_to<std::string>((*made)["id"]) + ":" +
         json::value_to<std::string>((*made)["token"]);
}

// utime + stime of a process, in seconds.
double cpu_seconds(int pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto close = text.rfind(')');
  if (close == std::string::npos) return 0;
  std::istringstream fields(text.substr(close + 2));
  std::string f;
  double utime = 0, stime = 0;
  for (int i = 3; i <= 15 && fields >> f; ++i) {
    if (i == 14) utime = std::stod(f);
    if (i == 15) stime = std::stod(f);
  }
  return (utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

struct Counts {
  long requests = 0;
  long errors = 0;
  long updates = 0;
  long rounds = 0;
  std::vector<double> latency_ms;  // one entry per counted /api/me request or table answer
  bool counting = false;           // only the timed window counts
};

// The value below which `share` of the sorted samples lie.
double percentile(const std::vector<double>& sorted, double share) {
  if (sorted.empty()) return 0;
  auto at = static_cast<size_t>(share * static_cast<double>(sorted.size() - 1));
  return sorted[at];
}

// GET /api/me over one keep-alive connection, again and again until `stop`.
class MeLoop : public std::enable_shared_from_this<MeLoop> {
 public:
  MeLoop(asio::io_context& io, const tcp::endpoint& at, const std::string& who, Counts& counts,
         Clock::time_point stop)
      : _stream(io), _at(at), _counts(counts), _stop(stop) {
    _req = {http::verb::get, "/api/me", 11};
    _req.set(http::field::host, "127.0.0.1");
    _req.set(http::field::content_type, "application/json");
    _req.set("x-player", who);
  }

  void start() {
    _stream.async_connect(_at, [self = shared_from_this()](beast::error_code ec) {
      if (ec) return void(++self->_counts.errors);
      self->next();
    });
  }

 private:
  void next() {
    _sent = Clock::now();
    if (_sent >= _stop) return;
    http::async_write(_stream, _req, [self = shared_from_this()](beast::error_code ec, size_t) {
      if (ec) return void(++self->_counts.errors);
      self->_res = {};
      http::async_read(
          self->_stream, self->_buffer, self->_res, [self](beast::error_code ec, size_t) {
            if (ec) return void(++self->_counts.errors);
            if (self->_counts.counting) {
              if (self->_res.result_int() == 200) {
                ++self->_counts.requests;
                self->_counts.latency_ms.push_back(
                    std::chrono::duration<double, std::milli>(Clock::now() - self->_sent).count());
              } else {
                ++self->_counts.errors;
              }
            }
            self->next();
          });
    });
  }

  beast::tcp_stream _stream;
  tcp::endpoint _at;
  Counts& _counts;
  Clock::time_point _stop;
  Clock::time_point _sent;
  http::request<http::empty_body> _req;
  http::response<http::string_body> _res;
  beast::flat_buffer _buffer;
};

// One seat at a practice table on auto-play that asks for the next round after each result;
// with `ping`, it also times the table's answer to a message every 150 ms.
class TableSeat : public std::enable_shared_from_this<TableSeat> {
 public:
  TableSeat(asio::io_context& io, const tcp::endpoint& at, std::string table, std::string who,
            Counts& counts, bool ping = false)
      : _ws(io),
        _at(at),
        _table(std::move(table)),
        _who(std::move(who)),
        _counts(counts),
        _ping(ping),
        _timer(io) {}

  void start() {
    _ws.next_layer().async_connect(_at, [self = shared_from_this()](beast::error_code ec) {
      if (ec) return void(++self->_counts.errors);
      self->_ws.async_handshake(
          "127.0.0.1", "/api/table/" + self->_table, [self](beast::error_code ec) {
            if (ec) return void(++self->_counts.errors);
            auto colon = self->_who.find(':');
            self->send(json::serialize(json::object{{"t", "hello"},
                                                    {"id", self->_who.substr(0, colon)},
                                                    {"token", self->_who.substr(colon + 1)}}));
            self->send(R"({"t":"auto","on":true})");
            self->read();
            if (self->_ping) self->ping_later();
          });
    });
  }

  void stop() {
    beast::error_code ignored;
    _timer.cancel();
    _ws.next_layer().close(ignored);
  }

 private:
  void ping_later() {
    _timer.expires_after(std::chrono::milliseconds(150));
    _timer.async_wait([self = shared_from_this()](beast::error_code ec) {
      if (ec) return;
      self->_pinged = Clock::now();
      self->_waiting = true;
      self->send(R"({"t":"ping"})");
    });
  }

  void read() {
    _ws.async_read(_in, [self = shared_from_this()](beast::error_code ec, size_t) {
      if (ec) return;
      std::string text = beast::buffers_to_string(self->_in.data());
      self->_in.consume(self->_in.size());
      if (text.find(R"("t":"update")") != std::string::npos && self->_counts.counting)
        ++self->_counts.updates;
      if (text.find(R"({"e":"result"})") != std::string::npos) {
        if (self->_counts.counting) ++self->_counts.rounds;
        self->send(R"({"t":"ready"})");
      }
      if (self->_waiting && text.find("does not know that message") != std::string::npos) {
        self->_waiting = false;
        if (self->_counts.counting) {
          self->_counts.latency_ms.push_back(
              std::chrono::duration<double, std::milli>(Clock::now() - self->_pinged).count());
        }
        self->ping_later();
      }
      self->read();
    });
  }

  void send(std::string text) {
    _out.push_back(std::move(text));
    if (_out.size() == 1) write_next();
  }

  void write_next() {
    _ws.text(true);
    _ws.async_write(asio::buffer(_out.front()),
                    [self = shared_from_this()](beast::error_code ec, size_t) {
                      self->_out.pop_front();
                      if (!ec && !self->_out.empty()) self->write_next();
                    });
  }

  websocket::stream<tcp::socket> _ws;
  tcp::endpoint _at;
  std::string _table, _who;
  Counts& _counts;
  beast::flat_buffer _in;
  std::deque<std::string> _out;
  bool _ping;
  asio::steady_timer _timer;
  bool _waiting = false;
  Clock::time_point _pinged;
};

// Runs the loop for a warm-up second, then counts for the given seconds.
double timed_window(asio::io_context& io, Counts& counts, int seconds, int pid, double& cpu) {
  io.run_for(std::chrono::seconds(1));
  counts.counting = true;
  double cpu_start = pid ? cpu_seconds(pid) : 0;
  auto start = Clock::now();
  io.run_for(std::chrono::seconds(seconds));
  double wall = std::chrono::duration<double>(Clock::now() - start).count();
  counts.counting = false;
  cpu = pid ? cpu_seconds(pid) - cpu_start : 0;
  return wall;
}

int run_me(const Options& o, const tcp::endpoint& at) {
  auto who = new_player(o, 0);
  if (!who) {
    std::cerr << "drovik-load: cannot create an account\n";
    return 1;
  }
  asio::io_context io;
  Counts counts;
  auto stop = Clock::now() + std::chrono::seconds(o.seconds + 1);
  for (int i = 0; i < o.connections; ++i)
    std::make_shared<MeLoop>(io, at, *who, counts, stop)->start();
  double cpu = 0;
  double wall = timed_window(io, counts, o.seconds, o.pid, cpu);
  std::printf("me: %ld requests in %.1f s = %.0f requests/s over %d connections, %ld errors",
              counts.requests, wall, counts.requests / wall, o.connections, counts.errors);
  if (o.pid) {
    std::printf(", server CPU %.0f%% of one core", 100 * cpu / wall);
    if (cpu > 0) std::printf(" = about %.0f requests/s per core", counts.requests / cpu);
    print_aim(o);
  }
  std::printf("\n");
  auto& lat = counts.latency_ms;
  std::sort(lat.begin(), lat.end());
  std::printf("me latency: median %.2f ms, 99th percentile %.2f ms, worst %.2f ms\n",
              percentile(lat, 0.5), percentile(lat, 0.99), lat.empty() ? 0.0 : lat.back());
  return counts.errors == 0 ? 0 : 1;
}

int run_tables(const Options& o, const tcp::endpoint& at) {
  asio::io_context io;
  Counts counts;
  std::vector<std::shared_ptr<TableSeat>> seats;
  for (int i = 0; i < o.tables; ++i) {
    auto who = new_player(o, i);
    auto match = who ? call(o, http::verb::post, "/api/match",
                            json::serialize(json::object{{"room", o.room}}), *who)
                     : std::nullopt;
    if (!match) {
      std::cerr << "drovik-load: cannot seat table " << i << "\n";
      return 1;
    }
    seats.push_back(std::make_shared<TableSeat>(io, at,
                                                json::value_to<std::string>((*match)["table"]),
                                                *who, counts, o.mode == "table-latency"));
    seats.back()->start();
  }
  double cpu = 0;
  double wall = timed_window(io, counts, o.seconds, o.pid, cpu);
  if (o.mode == "table-latency") {
    for (auto& s : seats) s->stop();
    auto& lat = counts.latency_ms;
    std::sort(lat.begin(), lat.end());
    std::printf(
        "table latency: %zu answers, median %.2f ms, 99th percentile %.2f ms, worst %.2f ms\n",
        lat.size(), percentile(lat, 0.5), percentile(lat, 0.99), lat.empty() ? 0.0 : lat.back());
    return lat.empty() ? 1 : 0;
  }
  std::printf(
      "tables: %d bot-only tables, %ld updates in %.1f s = %.0f updates/s, %ld rounds "
      "finished, %ld errors",
      o.tables, counts.updates, wall, counts.updates / wall, counts.rounds, counts.errors);
  if (o.pid) {
    double share = cpu / wall;
    std::printf(", server CPU %.1f%% of one core", 100 * share);
    if (share > 0) std::printf(" = about %.0f such tables per core", o.tables / share);
    print_aim(o);
  }
  std::printf("\n");
  for (auto& s : seats) s->stop();
  return counts.errors == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  if (!parse(argc, argv, o)) {
    std::cerr << "usage: drovik-load [--host=H] --port=N me [--connections=C] [--seconds=S] "
                 "[--pid=P]\n"
                 "       drovik-load [--host=H] --port=N tables [--tables=T] [--seconds=S] "
                 "[--pid=P] [--room=ID]\n"
                 "       drovik-load [--host=H] --port=N table-latency [--tables=T] "
                 "[--seconds=S]\n";
    return 2;
  }
  asio::io_context resolver_io;
  beast::error_code ec;
  auto found = tcp::resolver(resolver_io).resolve(o.host, o.port, ec);
  if (ec || found.empty()) {
    std::cerr << "drovik-load: cannot resolve " << o.host << ":" << o.port << "\n";
    return 1;
  }
  const tcp::endpoint at = found.begin()->endpoint();
  return o.mode == "me" ? run_me(o, at) : run_tables(o, at);  // "tables", "table-latency"
}
