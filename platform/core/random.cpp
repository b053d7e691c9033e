/*
 * Produces repeatable random numbers from a 64-bit state, scrambling the old state into each
 * 32-bit output. Floats and ranged integers both draw through next_u32(), so repeating a run needs
 * the same calls in the same order. The free functions share one generator, seeded from the
 * machine on first use and replaced whole by seed_random().
 */
#include "platform/core/random.hpp"

#include <chrono>
#include <random>
#include <utility>

namespace drovik::core {

// The low bit keeps the increment odd, which the state needs to run through all 2^64 values before
// repeating.
SeededRandom::SeededRandom(std::uint64_t seed, std::uint64_t stream)
    : _increment((stream << 1u) | 1u) {
  next_u32();
  _state += seed;
  next_u32();
}

std::uint32_t SeededRandom::next_u32() {
  const std::uint64_t old = _state;
  _state = old * 6364136223846793005ULL + _increment;
  const auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
  const auto rot = static_cast<std::uint32_t>(old >> 59u);
  // The mask turns a left shift of 32, which is undefined, into 0 when `rot` is 0.
  return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

double SeededRandom::next_float() {
  // 53 random bits fill a double's mantissa exactly.
  const std::uint64_t high = next_u32() >> 5u;
  // 27 high bits and 26 low bits make 53; dividing by 2^53 keeps the result below 1.
  const std::uint64_t low = next_u32() >> 6u;
  return static_cast<double>((high << 26u) | low) / 9007199254740992.0;
}

int SeededRandom::next_int(int lo, int hi) {
  if (lo > hi) std::swap(lo, hi);
  // Widened first, since hi - lo can overflow an int.
  const std::uint64_t span =
      static_cast<std::uint64_t>(static_cast<std::int64_t>(hi) - static_cast<std::int64_t>(lo)) +
      1u;
  std::uint64_t draw = 0;
  if (span > 0xffffffffULL) {
    draw = next_u32();  // the whole 32-bit range: every value is equally likely
  } else {
    // Reject the top sliver that would make low values more likely.
    const std::uint64_t limit = (0x100000000ULL / span) * span;
    do {
      draw = next_u32();
    } while (draw >= limit);
    draw %= span;
  }
  return static_cast<int>(static_cast<std::int64_t>(lo) + static_cast<std::int64_t>(draw));
}

namespace {
SeededRandom& shared_random() {
  static SeededRandom source([] {
    std::random_device device;
    const auto ticks =
        static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    return (static_cast<std::uint64_t>(device()) << 32u) ^ device() ^ ticks;
  }());
  return source;
}
}  // namespace

double random_float() {
  return shared_random().next_float();
}
int random_int(int lo, int hi) {
  return shared_random().next_int(lo, hi);
}
void seed_random(std::uint64_t seed) {
  shared_random() = SeededRandom(seed);
}

}  // namespace drovik::core
