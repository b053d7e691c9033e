/*
 * Reads single values out of JSON bodies and checks player names. The field readers write to `out`
 * only when they return Field::ok, so a caller's default survives a missing or invalid field.
 * check_name() decodes, trims, checks and encodes again, in that order.
 */
#include "server/lobby/fields.hpp"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "server/lobby/unicode_text.hpp"

namespace drovik::server {

namespace {

constexpr size_t NAME_MAX_CHARS = 14;

}  // namespace

Field text_field(const boost::json::object& body, std::string_view key, std::string& out) {
  auto it = body.find(key);
  // An explicit null counts as absent, not as a wrong type.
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
    // 9e15 lies just under 2^53, below which a double holds whole numbers exactly. NaN and
    // infinity must go before the cast, which is undefined for them.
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

NameCheck check_name(std::string_view raw) {
  auto text = decode_utf8(raw);
  if (!text) return {"", NAME_UNREADABLE};
  auto first = std::find_if_not(text->begin(), text->end(), is_space);
  // The backward search stops at `first`, so a name of spaces alone comes out empty and fails the
  // length check.
  auto last = std::find_if_not(text->rbegin(), std::make_reverse_iterator(first), is_space).base();
  std::vector<char32_t> name(first, last);
  if (std::any_of(name.begin(), name.end(), is_control_or_format)) return {"", NAME_INVISIBLE};
  // The length counts code points, not UTF-8 bytes.
  if (name.empty() || name.size() > NAME_MAX_CHARS) return {"", NAME_LENGTH};
  return {encode_utf8(name), ""};
}

}  // namespace drovik::server
