/*
 * Chooses the server's base address and builds other addresses from it, using string work alone.
 * The caller gathers the environment and arguments beforehand, so the same input gives the same
 * result.
 */
#include "client/services/net_address.hpp"

namespace drovik {
namespace {

std::string without_trailing_slash(std::string text) {
  while (!text.empty() && text.back() == '/') text.pop_back();
  return text;
}

bool is_unreserved(unsigned char c) {
  if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return true;
  switch (c) {
    case '-':
    case '_':
    case '.':
    case '!':
    case '~':
    case '*':
    case '\'':
    case '(':
    case ')':
      return true;
    default:
      return false;
  }
}

}  // namespace

std::string resolve_base(const BaseSources& sources) {
  std::string base(DEFAULT_BASE);
  // An origin that doesn't begin with "http", such as "null", is passed over and the default
  // stays.
  if (sources.in_browser && sources.page_origin.starts_with("http")) base = sources.page_origin;
  if (sources.env_api && !sources.env_api->empty()) base = *sources.env_api;
  constexpr std::string_view FLAG = "--api=";
  for (const std::string& arg : sources.args) {
    if (!arg.starts_with(FLAG)) continue;
    std::string value = arg.substr(FLAG.size());
    // Only the text up to a further "=" counts, as with any "--key=value" argument here.
    if (auto cut = value.find('='); cut != std::string::npos) value.resize(cut);
    base = value;
  }
  return without_trailing_slash(std::move(base));
}

// These conditions mirror the sources read in resolve_base() and must change with them, or an
// address the player named could be replaced by the search for a server.
bool base_is_named(const BaseSources& sources) {
  if (sources.in_browser && sources.page_origin.starts_with("http")) return true;
  if (sources.env_api && !sources.env_api->empty()) return true;
  for (const std::string& arg : sources.args) {
    if (arg.starts_with("--api=")) return true;
  }
  return false;
}

std::string table_address(std::string_view base, std::string_view table_id) {
  std::string address;
  if (base.starts_with("https")) {
    address = "wss" + std::string(base.substr(5));
  } else if (base.starts_with("http")) {
    address = "ws" + std::string(base.substr(4));
  } else {
    address = std::string(base);
  }
  return address + "/api/table/" + percent_encode_component(table_id);
}

std::string percent_encode_component(std::string_view text) {
  static constexpr char HEX[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (char ch : text) {
    // Made unsigned so a byte above 127 gives table indexes from 0 to 15 rather than a negative
    // one: byte 0xE9 becomes "%E9".
    auto c = static_cast<unsigned char>(ch);
    if (is_unreserved(c)) {
      out += ch;
    } else {
      out += '%';
      out += HEX[c >> 4];
      out += HEX[c & 15];
    }
  }
  return out;
}

}  // namespace drovik
