/*
 * Turns a server seed, a round number and the client seeds into a repeatable deck order.
 * deal_digest() mixes the inputs into a digest, and deck_order() stretches that digest into a
 * stream of words that picks the swaps. The same inputs give the same deck, so byte order, seat
 * order and the number of words drawn all matter.
 */
#include "server/fair/deck_order.hpp"

#include <utility>

namespace drovik::server::fair {

namespace {

void put_be(std::vector<std::uint8_t>& out, std::uint64_t value, int bytes) {
  // The highest byte goes first: 258 in 4 bytes is 0, 0, 1, 2.
  for (int i = bytes - 1; i >= 0; --i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// Big-endian 32-bit words of SHA-256(digest || counter), counter 0, 1, 2, ...
class WordStream {
 public:
  explicit WordStream(const Digest& digest) : _digest(digest) {}

  std::uint32_t next() {
    // _used starts at the block's end, so the first call fills it; a block then gives eight words.
    if (_used == _block.size()) refill();
    std::uint32_t word = 0;
    for (int i = 0; i < 4; ++i) word = (word << 8) | _block[_used++];
    return word;
  }

 private:
  void refill() {
    std::vector<std::uint8_t> input(_digest.begin(), _digest.end());
    put_be(input, _counter++, 4);
    _block = crypto::sha256(input);
    _used = 0;
  }

  Digest _digest;
  Digest _block{};
  std::size_t _used = sizeof(Digest);
  std::uint32_t _counter = 0;
};

// Uniform in 0 .. n - 1: words from the top sliver that would favour low values are skipped.
std::uint32_t below(WordStream& words, std::uint32_t n) {
  const std::uint64_t range = n;
  // For n = 52, 2^32 leaves a remainder of 48, so the limit is 4294967248 and the top 48 values
  // are redrawn. The limit can be 2^32 itself, hence 64 bits.
  const std::uint64_t limit = (std::uint64_t{1} << 32) - ((std::uint64_t{1} << 32) % range);
  std::uint32_t x = words.next();
  while (x >= limit) x = words.next();
  return static_cast<std::uint32_t>(x % range);
}

}  // namespace

Digest deal_digest(const Digest& server_seed, std::uint64_t round,
                   const std::vector<std::optional<ClientSeed>>& seeds) {
  std::vector<std::uint8_t> message;
  put_be(message, round, 8);
  for (const auto& seed : seeds) {
    if (seed) message.insert(message.end(), seed->begin(), seed->end());
  }
  return crypto::hmac_sha256(server_seed, message);
}

std::vector<int> deck_order(const Digest& digest, int cards) {
  std::vector<int> order;
  for (int id = 0; id < cards; ++id) order.push_back(id);
  WordStream words(digest);
  // j may equal i, so a card can stay where it is. 52 cards take 51 draws.
  for (int i = cards - 1; i > 0; --i) {
    const auto j = below(words, static_cast<std::uint32_t>(i + 1));
    std::swap(order[static_cast<std::size_t>(i)], order[j]);
  }
  return order;
}

std::uint64_t digest_word(const Digest& digest) {
  std::uint64_t word = 0;
  for (int i = 0; i < 8; ++i) word = (word << 8) | digest[static_cast<std::size_t>(i)];
  return word;
}

}  // namespace drovik::server::fair
