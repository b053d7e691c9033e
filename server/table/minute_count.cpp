/*
 * Keeps a ring of 60 one-second buckets, each reused by second modulo 60.
 */
#include "server/table/minute_count.hpp"

namespace drovik::server {

void MinuteCount::add(int64_t now_ms) {
  const int64_t second = now_ms / 1000;
  Bucket& bucket = _buckets[static_cast<std::size_t>(second % 60)];
  if (bucket.second != second) bucket = {second, 0};
  ++bucket.count;
}

int64_t MinuteCount::in_last_minute(int64_t now_ms) const {
  const int64_t second = now_ms / 1000;
  int64_t total = 0;
  for (const Bucket& bucket : _buckets) {
    // Buckets not reused since are skipped here: at second 100, only 41 to 100 count.
    if (bucket.second > second - 60 && bucket.second <= second) total += bucket.count;
  }
  return total;
}

}  // namespace drovik::server
