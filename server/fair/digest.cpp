/*
 * Wraps OpenSSL's hashing and random bytes, and converts bytes to and from hex. A failed hash
 * still returns a digest, filled with zeros, whereas from_hex() and random_seed() return an empty
 * optional that the caller has to test.
 */
#include "server/fair/digest.hpp"

#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

namespace drovik::server::fair {

namespace {

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  // Digits are 0 to 15, so a negative value can only mean a bad character.
  return -1;
}

}  // namespace

Digest sha256(std::span<const std::uint8_t> data) {
  Digest out{};
  unsigned int size = 0;
  // With a valid digest and buffer this cannot fail; a zero digest would fail every check.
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

std::string to_hex(std::span<const std::uint8_t> bytes) {
  static constexpr char DIGITS[] = "0123456789abcdef";
  std::string out;
  out.reserve(bytes.size() * 2);
  for (std::uint8_t b : bytes) {
    // The high half comes first: 175 is 10 and 15, written "af".
    out.push_back(DIGITS[b >> 4]);
    out.push_back(DIGITS[b & 15]);
  }
  return out;
}

std::optional<std::vector<std::uint8_t>> from_hex(std::string_view text, std::size_t size) {
  // The length check comes first because the loop reads text[2 * i + 1] without another bound
  // check.
  if (text.size() != size * 2) return std::nullopt;
  std::vector<std::uint8_t> out(size);
  for (std::size_t i = 0; i < size; ++i) {
    const int hi = hex_value(text[2 * i]);
    const int lo = hex_value(text[2 * i + 1]);
    if (hi < 0 || lo < 0) return std::nullopt;
    // "3c" gives 3 * 16 + 12 = 60.
    out[i] = static_cast<std::uint8_t>(hi * 16 + lo);
  }
  return out;
}

std::optional<Digest> random_seed() {
  Digest seed{};
  // Any result but 1 means the buffer may not be random, so it is not handed out.
  if (RAND_bytes(seed.data(), static_cast<int>(seed.size())) != 1) return std::nullopt;
  return seed;
}

}  // namespace drovik::server::fair
