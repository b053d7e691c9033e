#pragma once
// How many events happened in the last minute, in one-second buckets: a fixed amount of memory
// however many there are.

#include <array>
#include <cstdint>

namespace drovik::server {

class MinuteCount {
 public:
  void add(int64_t now_ms);
  int64_t in_last_minute(int64_t now_ms) const;

 private:
  struct Bucket {
    int64_t second = -1;
    int64_t count = 0;
  };
  std::array<Bucket, 60> _buckets{};
};

}  // namespace drovik::server
