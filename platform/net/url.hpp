#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace drovik::net {

// An absolute http, https, ws or wss address split for connecting.
struct Url {
  std::string scheme;   // lower case
  std::string host;     // without the brackets of an IPv6 literal
  std::string port;     // the explicit port, else the scheme's default
  std::string target;   // path and query, "/" when the address has none
  bool secure = false;  // https or wss

  // "host" or "host:port" as the Host header wants it (default ports left out).
  std::string host_header() const;
};

// Nullopt for anything that is not an absolute address with one of the four schemes, a host and
// a port from 1 to 65535. User info ("user@host") is not accepted.
std::optional<Url> parse_url(std::string_view text);

}  // namespace drovik::net
