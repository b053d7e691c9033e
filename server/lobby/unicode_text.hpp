#pragma once
// What the server needs to know about the characters of player text: strict UTF-8 decoding, and
// the characters that draw nothing or change the direction or lines of what follows them.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace drovik::server {

// The code points of well-formed UTF-8 (no overlong forms, surrogates or values past U+10FFFF),
// or nothing.
std::optional<std::vector<char32_t>> decode_utf8(std::string_view text);

std::string encode_utf8(const std::vector<char32_t>& text);

// Unicode's control (Cc), format (Cf), line separator (Zl) and paragraph separator (Zp)
// characters.
bool is_control_or_format(char32_t c);

// Space separators (Zs) and the ASCII blanks.
bool is_space(char32_t c);

}  // namespace drovik::server
