/*
 * Recomputes a deal from its seeds in three steps, the result of one feeding the next: digest()
 * mixes the seeds and round, shuffle() turns the digest into an order of card ids, and lay_out()
 * splits that order into floor, hands and pile. The functions keep no state between calls, so
 * equal input gives an equal deal. Byte order, word order and the direction of the shuffle loop
 * all affect the result and must stay as they are.
 */
#include "client/game/deal_order.hpp"

#include <utility>

namespace drovik::deal_order {

namespace {

// Writes the highest byte first: 258 in 4 bytes becomes 0, 0, 1, 2.
void put_be(std::vector<std::uint8_t>& out, std::uint64_t value, int bytes) {
  for (int i = bytes - 1; i >= 0; --i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// Big-endian 32-bit words of SHA-256(digest || counter as 4 bytes), counter 0, 1, 2, ...
class Words {
 public:
  explicit Words(const crypto::Digest& digest) : _digest(digest) {}
  std::uint32_t next() {
    // One hash gives eight words. _used starts at the block's full size, so the first call hashes
    // counter 0 before reading.
    if (_used == _block.size()) {
      std::vector<std::uint8_t> input(_digest.begin(), _digest.end());
      put_be(input, _counter++, 4);
      _block = crypto::sha256(input);
      _used = 0;
    }
    std::uint32_t word = 0;
    for (int i = 0; i < 4; ++i) word = (word << 8) | _block[_used++];
    return word;
  }

 private:
  crypto::Digest _digest;
  crypto::Digest _block{};
  std::size_t _used = sizeof(crypto::Digest);
  std::uint32_t _counter = 0;
};

}  // namespace

crypto::Digest digest(const std::vector<std::uint8_t>& server_seed, std::uint64_t round,
                      const std::vector<std::vector<std::uint8_t>>& client_seeds) {
  std::vector<std::uint8_t> message;
  put_be(message, round, 8);
  for (const auto& seed : client_seeds) message.insert(message.end(), seed.begin(), seed.end());
  return crypto::hmac_sha256(server_seed, message);
}

std::vector<int> shuffle(const crypto::Digest& digest, int cards) {
  std::vector<int> order;
  for (int id = 0; id < cards; ++id) order.push_back(id);
  Words words(digest);
  for (int i = cards - 1; i > 0; --i) {
    // The limit is the largest multiple of range within 2^32, held in 64 bits because it can be
    // 2^32 itself. For a range of 48 it is 4294967280, so the top 16 values are drawn again.
    const std::uint64_t range = static_cast<std::uint64_t>(i) + 1;
    // Words from the top sliver that would favour low values are skipped.
    const std::uint64_t limit = (std::uint64_t{1} << 32) - ((std::uint64_t{1} << 32) % range);
    std::uint32_t x = words.next();
    while (x >= limit) x = words.next();
    std::swap(order[static_cast<std::size_t>(i)], order[static_cast<std::size_t>(x % range)]);
  }
  return order;
}

Layout lay_out(const std::vector<int>& order, int seats, int dealer,
               const std::vector<bool>& is_bonus) {
  const std::size_t hand_size = seats == 2 ? 10 : 7;
  const std::size_t floor_size = seats == 2 ? 8 : 6;
  Layout out;
  // Two seats need 8 + 2 * 10 = 28 cards and three need 6 + 3 * 7 = 27. With fewer the layout
  // stays empty, which callers can tell by its missing hands.
  if (seats < 1 || order.size() < floor_size + hand_size * static_cast<std::size_t>(seats))
    return out;
  auto bonus = [&](int id) {
    return id >= 0 && static_cast<std::size_t>(id) < is_bonus.size() &&
           is_bonus[static_cast<std::size_t>(id)];
  };
  // The floor takes the front of the order, so the hands start behind it. For two seats the dealer
  // gets positions 8 to 17, the other seat 18 to 27, and the pile starts at 28.
  std::size_t next = floor_size;
  out.hands.assign(static_cast<std::size_t>(seats), {});
  for (int k = 0; k < seats; ++k) {
    auto& hand = out.hands[static_cast<std::size_t>((dealer + k) % seats)];
    hand.assign(order.begin() + static_cast<long>(next),
                order.begin() + static_cast<long>(next + hand_size));
    next += hand_size;
  }
  out.pile.assign(order.begin() + static_cast<long>(next), order.end());
  for (std::size_t i = 0; i < floor_size; ++i) {
    int id = order[i];
    // A replacement can be a bonus card as well, so drawing goes on until a plain card comes. If
    // the pile runs out first, the place is left out and the floor is shorter.
    while (bonus(id) && !out.pile.empty()) {
      id = out.pile.front();
      out.pile.erase(out.pile.begin());
    }
    if (!bonus(id)) out.floor.push_back(id);
  }
  return out;
}

}  // namespace drovik::deal_order
