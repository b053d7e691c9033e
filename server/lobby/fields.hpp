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
// The name as stored, or nothing when it is not 1 to 14 characters of printable text.
std::optional<std::string> valid_name(std::string_view raw);

}  // namespace drovik::server
