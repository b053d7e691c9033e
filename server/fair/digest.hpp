#pragma once
// SHA-256 and HMAC-SHA-256 through OpenSSL, the hex form the table messages carry, and fresh
// seeds from OpenSSL's random source.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace drovik::server::fair {

using Digest = std::array<std::uint8_t, 32>;

Digest sha256(std::span<const std::uint8_t> data);
Digest hmac_sha256(std::span<const std::uint8_t> key, std::span<const std::uint8_t> message);

std::string to_hex(std::span<const std::uint8_t> bytes);
// Exactly `size` bytes as 2 * size hex digits (either case); nothing for any other text.
std::optional<std::vector<std::uint8_t>> from_hex(std::string_view text, std::size_t size);

// 32 bytes from OpenSSL's random source; nothing when the source fails.
std::optional<Digest> random_seed();

}  // namespace drovik::server::fair
