#pragma once
// The one shuffle of a committed deal (docs/fairness.md states it byte for byte): the deal's
// digest is HMAC-SHA-256(server seed, round number || the client seeds in seat order), and the
// deck order is a Fisher-Yates shuffle driven by SHA-256(digest || counter) blocks.

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/crypto/digest.hpp"

namespace drovik::server::fair {

using crypto::Digest;

using ClientSeed = std::array<std::uint8_t, 16>;

// `seeds` holds one entry per seat; a seat without a seed adds nothing to the message.
Digest deal_digest(const Digest& server_seed, std::uint64_t round,
                   const std::vector<std::optional<ClientSeed>>& seeds);
// The card ids 0 .. cards - 1 in the order the digest deals them.
std::vector<int> deck_order(const Digest& digest, int cards);
// The first eight bytes of the digest, big-endian: the seed of everything else the deal draws.
std::uint64_t digest_word(const Digest& digest);

}  // namespace drovik::server::fair
