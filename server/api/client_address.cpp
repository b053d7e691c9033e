/*
 * Reduces addresses to one spelling and picks the address a request is counted under. The
 * forwarded header matters only when the peer is on the trusted list.
 */
#include "server/api/client_address.hpp"

#include <arpa/inet.h>

#include <algorithm>
#include <array>

namespace drovik::server {

std::optional<std::string> canonical_address(std::string_view text) {
  std::string s(text);
  std::array<unsigned char, 16> bytes{};
  std::array<char, INET6_ADDRSTRLEN> out{};
  if (inet_pton(AF_INET, s.c_str(), bytes.data()) == 1) {
    return inet_ntop(AF_INET, bytes.data(), out.data(), out.size());
  }
  if (inet_pton(AF_INET6, s.c_str(), bytes.data()) != 1) return std::nullopt;
  constexpr std::array<unsigned char, 12> V4_MAPPED = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xff, 0xff};
  if (std::equal(V4_MAPPED.begin(), V4_MAPPED.end(), bytes.begin())) {
    return inet_ntop(AF_INET, bytes.data() + 12, out.data(), out.size());
  }
  return inet_ntop(AF_INET6, bytes.data(), out.data(), out.size());
}

bool ClientAddress::is_trusted(const std::string& peer) const {
  return std::find(_trusted.begin(), _trusted.end(), peer) != _trusted.end();
}

std::string ClientAddress::of(const std::string& peer,
                              std::optional<std::string_view> forwarded_for) const {
  if (!forwarded_for || !is_trusted(peer)) return peer;
  std::string_view list = *forwarded_for;
  std::string_view last =
      list.substr(list.rfind(',') == std::string_view::npos ? 0 : list.rfind(',') + 1);
  auto blank = [](char c) { return c == ' ' || c == '\t'; };
  while (!last.empty() && blank(last.front())) last.remove_prefix(1);
  while (!last.empty() && blank(last.back())) last.remove_suffix(1);
  // A proxy that wrote something else is still the one who sent it: the limits fall on it.
  return canonical_address(last).value_or(peer);
}

}  // namespace drovik::server
