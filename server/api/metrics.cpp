/*
 * Collects request counts and timings per route and renders them, with the live figures handed in,
 * as one text page. `request` updates the record of its route; `page` only reads the records, so a
 * scrape resets nothing and the counters keep growing. Neither takes a lock, so the caller must
 * keep overlapping calls apart.
 */
#include "server/api/metrics.hpp"

#include <cstdio>

namespace drovik::server {

namespace {

// Appends one formatted piece, cut to 255 characters if longer, so names, routes and help texts
// must stay short. The values go to a C format unchecked: strings must come as `const char*` and
// integers must match their specifier, hence the casts at the calls.
void line(std::string& out, const char* format, auto... values) {
  char text[256];
  std::snprintf(text, sizeof text, format, values...);
  out += text;
}

void help(std::string& out, const char* name, const char* type, const char* text) {
  line(out, "# HELP %s %s\n# TYPE %s %s\n", name, text, name, type);
}

}  // namespace

void Metrics::request(std::string_view route, int status, double seconds) {
  // The map's `std::less<>` allows a lookup by `string_view`; a string is built only for a route's
  // first request.
  auto it = _routes.find(route);
  if (it == _routes.end()) it = _routes.emplace(std::string(route), Route{}).first;
  Route& r = it->second;
  ++r.by_status[status];
  ++r.count;
  r.sum += seconds;
  // Buckets are cumulative, as the histogram format expects: 0.003 s raises the nine buckets from
  // 0.005 to 2.5, while 3 s raises none and shows only in `count`, which becomes the +Inf bucket.
  for (std::size_t i = 0; i < BOUNDS.size(); ++i) {
    if (seconds <= BOUNDS[i]) ++r.buckets[i];
  }
  if (status == 500) ++_failed_answers;
}

std::string Metrics::page(const LiveFigures& live) const {
  std::string out;
  help(out, "drovik_http_requests_total", "counter",
       "HTTP requests answered, by route and status.");
  for (const auto& [route, r] : _routes) {
    for (const auto& [status, n] : r.by_status) {
      line(out, "drovik_http_requests_total{route=\"%s\",status=\"%d\"} %llu\n", route.c_str(),
           status, static_cast<unsigned long long>(n));
    }
  }
  help(out, "drovik_http_request_duration_seconds", "histogram",
       "Time from a request read to its answer, by route.");
  for (const auto& [route, r] : _routes) {
    for (std::size_t i = 0; i < BOUNDS.size(); ++i) {
      line(out, "drovik_http_request_duration_seconds_bucket{route=\"%s\",le=\"%g\"} %llu\n",
           route.c_str(), BOUNDS[i], static_cast<unsigned long long>(r.buckets[i]));
    }
    line(out, "drovik_http_request_duration_seconds_bucket{route=\"%s\",le=\"+Inf\"} %llu\n",
         route.c_str(), static_cast<unsigned long long>(r.count));
    line(out, "drovik_http_request_duration_seconds_sum{route=\"%s\"} %.6f\n", route.c_str(),
         r.sum);
    line(out, "drovik_http_request_duration_seconds_count{route=\"%s\"} %llu\n", route.c_str(),
         static_cast<unsigned long long>(r.count));
  }
  help(out, "drovik_tables", "gauge", "Live tables.");
  line(out, "drovik_tables %zu\n", live.tables);
  help(out, "drovik_players", "gauge", "Players seated at or watching a table.");
  line(out, "drovik_players %d\n", live.players);
  help(out, "drovik_rounds_ended_total", "counter", "Rounds played to their end.");
  line(out, "drovik_rounds_ended_total %llu\n", static_cast<unsigned long long>(live.rounds_ended));
  help(out, "drovik_rounds_per_minute", "gauge", "Rounds ended in the last 60 seconds.");
  line(out, "drovik_rounds_per_minute %lld\n", static_cast<long long>(live.rounds_last_minute));
  help(out, "drovik_storage_errors_total", "counter",
       "Storage failures: answers of status 500, rounds not settled or kept, hellos not checked.");
  // `request` has already counted the answers of status 500, so `live.storage_errors` must leave
  // them out or they would count twice.
  line(out, "drovik_storage_errors_total %llu\n",
       static_cast<unsigned long long>(live.storage_errors + _failed_answers));
  help(out, "drovik_storage_queue", "gauge", "Storage jobs waiting for a storage thread.");
  line(out, "drovik_storage_queue %zu\n", live.storage_waiting);
  help(out, "drovik_open_connections", "gauge", "Open client connections.");
  line(out, "drovik_open_connections %d\n", live.open_connections);
  help(out, "drovik_draining", "gauge", "1 while the server lets its last rounds finish.");
  line(out, "drovik_draining %d\n", live.draining ? 1 : 0);
  return out;
}

}  // namespace drovik::server
