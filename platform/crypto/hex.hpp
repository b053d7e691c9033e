#pragma once
// Bytes as lower-case hex digits and back: the form seeds, commitments and digests travel in.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace drovik::crypto {

std::string to_hex(std::span<const std::uint8_t> bytes);
// Exactly `size` bytes as 2 * size hex digits (either case); nothing for any other text.
std::optional<std::vector<std::uint8_t>> from_hex(std::string_view text, std::size_t size);

}  // namespace drovik::crypto
