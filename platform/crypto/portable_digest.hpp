#pragma once
// SHA-256 (FIPS 180-4) and HMAC-SHA-256 (RFC 2104) in plain C++, for builds without OpenSSL.

#include <span>

#include "platform/crypto/digest.hpp"

namespace drovik::crypto::portable {

Digest sha256(std::span<const std::uint8_t> data);
Digest hmac_sha256(std::span<const std::uint8_t> key, std::span<const std::uint8_t> message);

}  // namespace drovik::crypto::portable
