#include "server/lobby/fields.hpp"

#include <cmath>

namespace drovik::server {

namespace {

constexpr size_t NAME_MAX_CHARS = 14;

// Counts the code points of well-formed UTF-8 without control characters; -1 otherwise.
long printable_length(std::string_view s) {
  long count = 0;
  for (size_t i = 0; i < s.size(); ++count) {
    auto c = static_cast<unsigned char>(s[i]);
    size_t extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : 4;
    if (extra == 4 || i + extra >= s.size()) return -1;
    if (extra == 0 && (c < 0x20 || c == 0x7f)) return -1;
    for (size_t k = 1; k <= extra; ++k) {
      if ((static_cast<unsigned char>(s[i + k]) >> 6) != 2) return -1;
    }
    i += extra + 1;
  }
  return count;
}

}  // namespace

Field text_field(const boost::json::object& body, std::string_view key, std::string& out) {
  auto it = body.find(key);
  if (it == body.end() || it->value().is_null()) return Field::missing;
  if (!it->value().is_string()) return Field::invalid;
  out = std::string(it->value().get_string());
  return Field::ok;
}

Field int_field(const boost::json::object& body, std::string_view key, int64_t& out) {
  auto it = body.find(key);
  if (it == body.end() || it->value().is_null()) return Field::missing;
  const auto& v = it->value();
  if (v.is_int64()) {
    out = v.get_int64();
  } else if (v.is_uint64()) {
    if (v.get_uint64() > static_cast<uint64_t>(INT64_MAX)) return Field::invalid;
    out = static_cast<int64_t>(v.get_uint64());
  } else if (v.is_double()) {
    double d = v.get_double();
    if (!std::isfinite(d) || d != std::floor(d) || std::fabs(d) > 9e15) return Field::invalid;
    out = static_cast<int64_t>(d);
  } else {
    return Field::invalid;
  }
  return Field::ok;
}

std::string trimmed(std::string_view text) {
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
  size_t b = 0, e = text.size();
  while (b < e && blank(text[b])) ++b;
  while (e > b && blank(text[e - 1])) --e;
  return std::string(text.substr(b, e - b));
}

std::optional<std::string> valid_name(std::string_view raw) {
  std::string name = trimmed(raw);
  long length = printable_length(name);
  if (length < 1 || length > static_cast<long>(NAME_MAX_CHARS)) return std::nullopt;
  return name;
}

}  // namespace drovik::server
