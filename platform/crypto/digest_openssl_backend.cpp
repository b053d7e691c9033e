#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

#include "platform/crypto/digest.hpp"

namespace drovik::crypto {

Digest sha256(std::span<const std::uint8_t> data) {
  Digest out{};
  unsigned int size = 0;
  // Cannot fail with a valid digest and buffer; a zero digest would fail every check.
  if (EVP_Digest(data.data(), data.size(), out.data(), &size, EVP_sha256(), nullptr) != 1)
    out.fill(0);
  return out;
}

Digest hmac_sha256(std::span<const std::uint8_t> key, std::span<const std::uint8_t> message) {
  Digest out{};
  unsigned int size = 0;
  // OpenSSL refuses a null key pointer even for an empty key, which HMAC allows.
  static const std::uint8_t no_key = 0;
  const std::uint8_t* key_bytes = key.empty() ? &no_key : key.data();
  if (!HMAC(EVP_sha256(), key_bytes, static_cast<int>(key.size()), message.data(), message.size(),
            out.data(), &size))
    out.fill(0);
  return out;
}

bool random_bytes(std::span<std::uint8_t> out) {
  return RAND_bytes(out.data(), static_cast<int>(out.size())) == 1;
}

}  // namespace drovik::crypto
