#pragma once
// An HTTP exchange as the routes see it, free of the network library: what came in and what goes
// back out.

#include <cstdint>
#include <optional>
#include <string>

namespace drovik::server {

struct HttpRequest {
  std::string method;  // "GET", "POST", ...
  std::string target;  // path and query, e.g. "/api/leaderboard?board=weekly"
  std::optional<std::string> x_player;
  std::string body;
  std::string address;  // the caller's address, for rate limits
};

struct HttpResponse {
  int status = 200;
  std::string body;      // a JSON object
  int64_t delay_ms = 0;  // held back this long before it is sent (a failed guess)
};

constexpr size_t MAX_BODY_BYTES = 64 * 1024;

}  // namespace drovik::server
