#pragma once
#include <cstdint>

namespace drovik::core {

// A small PCG32 generator: the same seed gives the same numbers on every platform and standard
// library, unlike the std distributions.
class SeededRandom {
 public:
  explicit SeededRandom(std::uint64_t seed, std::uint64_t stream = 0x853c49e6748fea9bULL);

  std::uint32_t next_u32();
  // In [0, 1).
  double next_float();
  // In [lo, hi], both ends included; the ends may come in either order. No modulo bias.
  int next_int(int lo, int hi);

 private:
  std::uint64_t _state = 0;
  std::uint64_t _increment = 0;
};

// The program's shared source, seeded from the machine at start.
double random_float();
int random_int(int lo, int hi);
// Makes the shared source repeatable (tests, replays).
void seed_random(std::uint64_t seed);

}  // namespace drovik::core
