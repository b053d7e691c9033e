#include <unistd.h>

#include <algorithm>

#include "platform/crypto/digest.hpp"
#include "platform/crypto/portable_digest.hpp"

namespace drovik::crypto {

Digest sha256(std::span<const std::uint8_t> data) {
  return portable::sha256(data);
}

Digest hmac_sha256(std::span<const std::uint8_t> key, std::span<const std::uint8_t> message) {
  return portable::hmac_sha256(key, message);
}

bool random_bytes(std::span<std::uint8_t> out) {
  // getentropy gives at most 256 bytes a call; in the browser it is crypto.getRandomValues.
  for (std::size_t at = 0; at < out.size(); at += 256) {
    const std::size_t n = std::min<std::size_t>(256, out.size() - at);
    if (getentropy(out.data() + at, n) != 0) return false;
  }
  return true;
}

}  // namespace drovik::crypto
