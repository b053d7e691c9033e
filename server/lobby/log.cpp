/*
 * Writes one UTC-stamped line to standard error and flushes it at once.
 */
#include "server/lobby/log.hpp"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace drovik::server {

void log_line(std::string_view text) {
  auto now = std::chrono::system_clock::now();
  std::time_t t = std::chrono::system_clock::to_time_t(now);
  std::tm utc{};
  gmtime_r(&t, &utc);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%SZ", &utc);
  // A string_view need not end in a zero byte, so the precision bounds the read.
  std::fprintf(stderr, "%s %.*s\n", stamp, static_cast<int>(text.size()), text.data());
  std::fflush(stderr);
}

}  // namespace drovik::server
