#pragma once
// Who is calling: the socket's peer, or, when that peer is a proxy we trust, the address the proxy
// appended last to "X-Forwarded-For" (the one it saw itself; earlier entries are the client's
// word). Every per-address limit and log line uses this address.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace drovik::server {

// The address in its usual text form ("::ffff:10.0.0.1" becomes "10.0.0.1"), or nothing when
// `text` is not an IPv4 or IPv6 address.
std::optional<std::string> canonical_address(std::string_view text);

class ClientAddress {
 public:
  // `trusted` lists the proxies' addresses; one that is not an address is an error for the
  // caller to report, so the list holds canonical forms only.
  explicit ClientAddress(std::vector<std::string> trusted) : _trusted(std::move(trusted)) {}

  bool is_trusted(const std::string& peer) const;
  // `forwarded_for` is the header's value, if the request had one.
  std::string of(const std::string& peer, std::optional<std::string_view> forwarded_for) const;

 private:
  std::vector<std::string> _trusted;
};

}  // namespace drovik::server
