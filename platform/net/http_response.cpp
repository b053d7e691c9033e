/*
 * Looks up a reply header by linear scan; the size check keeps a name from matching a longer
 * header that begins with it.
 */
#include <strings.h>

#include "platform/net/http_client.hpp"

namespace drovik::net {

std::optional<std::string> HttpResponse::header(std::string_view name) const {
  for (const auto& [key, value] : headers) {
    if (key.size() == name.size() && strncasecmp(key.data(), name.data(), key.size()) == 0) {
      return value;
    }
  }
  return std::nullopt;
}

}  // namespace drovik::net
