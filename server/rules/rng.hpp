#pragma once
#include <cstdint>

namespace drovik::rules {

// xoshiro256** seeded through splitmix64: the same seed deals the same round on every platform
// and standard library (the std distributions differ between them).
class Rng {
 public:
  explicit Rng(std::uint64_t seed = 0);

  std::uint64_t next();
  // Uniform in [0, n) without modulo bias; 0 when n <= 0.
  int below(int n);

 private:
  std::uint64_t _s[4] = {};
};

}  // namespace drovik::rules
