#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace drovik {

// Where the game server listens unless something says otherwise: the local server's port.
inline constexpr std::string_view DEFAULT_BASE = "http://127.0.0.1:8787";

// Everything the base address may come from, gathered so the choice is a pure function.
struct BaseSources {
  bool in_browser = false;
  std::string page_origin;             // the page's location origin, browser builds only
  std::optional<std::string> env_api;  // the DROVIK_API variable, when set
  std::vector<std::string> args;       // the command-line user arguments
};

// Default, then the page origin, then DROVIK_API, then the last "--api=": later wins. The result
// has no trailing "/" so paths can be appended as they are.
std::string resolve_base(const BaseSources& sources);

// Something names the address (a page origin, DROVIK_API, "--api="): no other is looked for.
bool base_is_named(const BaseSources& sources);

// The table socket's address: the base with http(s) turned into ws(s), then the table path.
std::string table_address(std::string_view base, std::string_view table_id);

// Percent-encodes everything but the characters a URI component may carry as they are.
std::string percent_encode_component(std::string_view text);

}  // namespace drovik
