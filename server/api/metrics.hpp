#pragma once
// The server's figures in the Prometheus text format: requests and their latency per route, and
// what the tables hold now. Routes, not raw paths, label the requests, so the number of series
// stays bounded whatever clients ask for.

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace drovik::server {

// What the server holds at the moment of a scrape.
struct LiveFigures {
  std::size_t tables = 0;
  int players = 0;  // humans seated at or watching a table
  uint64_t rounds_ended = 0;
  int64_t rounds_last_minute = 0;
  uint64_t storage_errors = 0;      // besides the answers of status 500
  std::size_t storage_waiting = 0;  // storage jobs waiting for a storage thread
  int open_connections = 0;
  bool draining = false;
};

class Metrics {
 public:
  // `route` is one of a bounded set (route_label() of the router).
  void request(std::string_view route, int status, double seconds);
  // The whole page at /metrics.
  std::string page(const LiveFigures& live) const;

  // Upper bounds of the latency buckets, in seconds.
  static constexpr std::array<double, 14> BOUNDS = {
      0.0001, 0.00025, 0.0005, 0.001, 0.0025, 0.005, 0.01, 0.025, 0.05, 0.1, 0.25, 0.5, 1, 2.5};

 private:
  struct Route {
    std::map<int, uint64_t> by_status;
    std::array<uint64_t, BOUNDS.size()> buckets{};
    uint64_t count = 0;
    double sum = 0;
  };
  std::map<std::string, Route, std::less<>> _routes;
  uint64_t _failed_answers = 0;  // status 500: the storage failed them
};

}  // namespace drovik::server
