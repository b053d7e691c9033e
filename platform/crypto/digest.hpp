#pragma once
// SHA-256, HMAC-SHA-256 and random bytes: OpenSSL on the desktop, the portable implementation
// in the browser build (chosen by the build, see CMakeLists.txt).

#include <array>
#include <cstdint>
#include <span>

namespace drovik::crypto {

using Digest = std::array<std::uint8_t, 32>;

Digest sha256(std::span<const std::uint8_t> data);
Digest hmac_sha256(std::span<const std::uint8_t> key, std::span<const std::uint8_t> message);
// Fills `out` from the system's secure random source; false when it failed.
bool random_bytes(std::span<std::uint8_t> out);

}  // namespace drovik::crypto
