#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace drovik::net {

// Inflates a gzip stream (several members in a row are joined). Nullopt for a corrupt or
// truncated stream, or when the output would exceed `max_bytes`.
std::optional<std::string> gunzip(std::string_view data, std::size_t max_bytes);

}  // namespace drovik::net
