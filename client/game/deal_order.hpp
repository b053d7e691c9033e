#pragma once
// The deck order a committed deal leads to, computed the way docs/fairness.md states it, so the
// client can check the server's deal by itself. It deals no round and computes no score or
// legal move: it only says which card lies where in the shuffled deck.

#include <cstdint>
#include <vector>

#include "platform/crypto/digest.hpp"

namespace drovik::deal_order {

// HMAC-SHA-256(server seed, round as 8 bytes big-endian || each seat's client seed in seat
// order); a seat without a seed adds nothing.
crypto::Digest digest(const std::vector<std::uint8_t>& server_seed, std::uint64_t round,
                      const std::vector<std::vector<std::uint8_t>>& client_seeds);
// The ids 0 .. cards - 1 shuffled by the digest (Fisher-Yates on SHA-256(digest || counter)).
std::vector<int> shuffle(const crypto::Digest& digest, int cards);

// Where the order's cards go: the floor as laid (bonus cards on it replaced from the pile), each
// seat's hand from the dealer on, and the pile top first.
struct Layout {
  std::vector<int> floor;
  std::vector<std::vector<int>> hands;
  std::vector<int> pile;
};
// `is_bonus` tells the bonus cards, which never stay on the floor.
Layout lay_out(const std::vector<int>& order, int seats, int dealer,
               const std::vector<bool>& is_bonus);

}  // namespace drovik::deal_order
