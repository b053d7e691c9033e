/*
 * Produces repeatable random numbers: the seed fills four state words, `next` advances them and
 * `below` maps the output to a small range.
 */
#include "server/rules/rng.hpp"

namespace drovik::rules {
namespace {

std::uint64_t splitmix(std::uint64_t& x) {
  std::uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}

std::uint64_t rotl(std::uint64_t x, int k) {
  return (x << k) | (x >> (64 - k));
}

}  // namespace

Rng::Rng(std::uint64_t seed) {
  // Each call advances `seed`, so the four words differ and cannot all be zero, a state the
  // generator would never leave.
  for (auto& s : _s) s = splitmix(seed);
}

std::uint64_t Rng::next() {
  const std::uint64_t result = rotl(_s[1] * 5, 7) * 9;
  const std::uint64_t t = _s[1] << 17;
  _s[2] ^= _s[0];
  _s[3] ^= _s[1];
  _s[1] ^= _s[2];
  _s[0] ^= _s[3];
  _s[2] ^= t;
  _s[3] = rotl(_s[3], 45);
  return result;
}

int Rng::below(int n) {
  if (n <= 0) return 0;
  const auto range = static_cast<std::uint64_t>(n);
  // Reject the top sliver that would make low values more likely.
  const std::uint64_t limit = UINT64_MAX - UINT64_MAX % range;
  // For n = 10 the limit ends in 610, a multiple of 10, so the top six values are drawn again.
  std::uint64_t x = next();
  while (x >= limit) x = next();
  return static_cast<int>(x % range);
}

}  // namespace drovik::rules
