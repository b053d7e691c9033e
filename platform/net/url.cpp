/*
 * Splits an absolute web address into the parts a connection needs, and writes the host back in
 * the form of the Host header. parse_url() cuts at the scheme, then at the first "/", "?" or "#",
 * then between host and port, and gives up on the whole address as soon as one piece is malformed.
 */
#include "platform/net/url.hpp"

#include <cctype>

namespace drovik::net {

namespace {

std::string lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

bool valid_port(std::string_view port) {
  // At most five digits keep `value` below 100000, so it cannot overflow; 65536 then fails the
  // range test.
  if (port.empty() || port.size() > 5) return false;
  int value = 0;
  for (char c : port) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  return value >= 1 && value <= 65535;
}

}  // namespace

std::string Url::host_header() const {
  // A colon in the host means an IPv6 literal, which needs its brackets back so that its colons
  // are not taken for the one before the port.
  const std::string name = host.find(':') != std::string::npos ? "[" + host + "]" : host;
  const bool default_port = port == (secure ? "443" : "80");
  return default_port ? name : name + ":" + port;
}

std::optional<Url> parse_url(std::string_view text) {
  const auto scheme_end = text.find("://");
  if (scheme_end == std::string_view::npos) return std::nullopt;
  Url url;
  url.scheme = lower(text.substr(0, scheme_end));
  if (url.scheme == "http" || url.scheme == "ws") {
    url.port = "80";
  } else if (url.scheme == "https" || url.scheme == "wss") {
    url.port = "443";
    url.secure = true;
  } else {
    return std::nullopt;
  }
  std::string_view rest = text.substr(scheme_end + 3);
  const auto authority_end = rest.find_first_of("/?#");
  std::string_view authority = rest.substr(0, authority_end);
  std::string_view target =
      authority_end == std::string_view::npos ? std::string_view{} : rest.substr(authority_end);
  // A fragment is not part of a request: "/a?x=1#top" leaves "/a?x=1".
  if (const auto fragment = target.find('#'); fragment != std::string_view::npos) {
    target = target.substr(0, fragment);
  }
  if (authority.find('@') != std::string_view::npos) return std::nullopt;

  std::string_view host;
  std::string_view port;
  if (authority.starts_with("[")) {
    const auto close = authority.find(']');
    if (close == std::string_view::npos) return std::nullopt;
    host = authority.substr(1, close - 1);
    const std::string_view after = authority.substr(close + 1);
    if (!after.empty()) {
      if (after[0] != ':') return std::nullopt;
      port = after.substr(1);
      if (!valid_port(port)) return std::nullopt;
    }
  } else {
    const auto colon = authority.find(':');
    host = authority.substr(0, colon);
    if (colon != std::string_view::npos) {
      // A colon with nothing after it is refused, and so is an IPv6 literal without brackets,
      // whose first colon is taken for the port's.
      port = authority.substr(colon + 1);
      if (!valid_port(port)) return std::nullopt;
    }
  }
  if (host.empty()) return std::nullopt;
  for (char c : host) {
    if (std::isspace(static_cast<unsigned char>(c)) ||
        std::iscntrl(static_cast<unsigned char>(c))) {
      return std::nullopt;
    }
  }
  url.host = lower(host);
  if (!port.empty()) url.port = std::string(port);
  // A request target starts with a slash, so "?x=1" becomes "/?x=1".
  url.target =
      target.empty() ? "/" : (target[0] == '?' ? "/" + std::string(target) : std::string(target));
  // The target goes into the request line as it is: a space would end it early, and a line break
  // would end the line.
  for (char c : url.target) {
    if (std::isspace(static_cast<unsigned char>(c)) ||
        std::iscntrl(static_cast<unsigned char>(c))) {
      return std::nullopt;
    }
  }
  return url;
}

}  // namespace drovik::net
