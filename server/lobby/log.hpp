#pragma once
// One line to standard error per event worth an operator's eye. Never pass a token here.

#include <string_view>

namespace drovik::server {

void log_line(std::string_view text);

}  // namespace drovik::server
