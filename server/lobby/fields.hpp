#pragma once
// Readers for the fields of request bodies. Each says whether the field is absent, usable or of
// the wrong type, so a caller can answer with a clear message instead of guessing.

#include <boost/json/object.hpp>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace drovik::server {

enum class Field { missing, ok, invalid };

// A JSON string.
Field text_field(const boost::json::object& body, std::string_view key, std::string& out);
// A JSON number holding a whole value (3 and 3.0 alike).
Field int_field(const boost::json::object& body, std::string_view key, int64_t& out);

// Blanks trimmed from both ends.
std::string trimmed(std::string_view text);
inline constexpr std::string_view NAME_LENGTH = "Name must be 1 to 14 characters.";
inline constexpr std::string_view NAME_INVISIBLE =
    "Names cannot hold invisible or control characters.";
inline constexpr std::string_view NAME_UNREADABLE = "That name is not readable text.";

// A name as stored (spaces trimmed from both ends), or the sentence that says why it is refused.
struct NameCheck {
  std::string name;
  std::string_view error;  // empty when the name is usable
};
NameCheck check_name(std::string_view raw);

}  // namespace drovik::server
