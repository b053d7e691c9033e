#pragma once
// Account tokens: random, handed to the player once, stored only as their SHA-256 and compared
// in constant time.

#include <string>
#include <string_view>

namespace drovik::server {

// 48 hex characters from the system's secure random source; "" if it failed.
std::string new_token();
std::string token_hash(std::string_view token);
bool hashes_equal(std::string_view a, std::string_view b);

// `count` characters of `alphabet` drawn from the secure random source without bias; "" on
// failure.
std::string random_code(std::string_view alphabet, size_t count);

}  // namespace drovik::server
