/*
 * Keeps the command-line arguments in one list that set_args() fills, the lookups read and
 * ScopedTestArgs swaps out for its lifetime.
 */
#include "platform/core/args.hpp"

#include <cstdlib>
#include <utility>

namespace drovik::core {

namespace {
// A static inside the function exists from its first use, even during other static initialisation.
std::vector<std::string>& stored_args() {
  static std::vector<std::string> list;
  return list;
}
}  // namespace

void set_args(int argc, const char* const* argv) {
  auto& list = stored_args();
  list.clear();
  for (int i = 1; i < argc; ++i) list.emplace_back(argv[i] ? argv[i] : "");
}

const std::vector<std::string>& args() {
  return stored_args();
}

bool has_arg(std::string_view name) {
  for (const auto& arg : stored_args()) {
    if (arg == name) return true;
  }
  return false;
}

// Searches from the back, so "--rounds=3 --rounds=5" gives "5". A bare "--rounds=" gives an empty
// string, not nothing.
std::optional<std::string> arg_value(std::string_view prefix) {
  const auto& list = stored_args();
  for (auto it = list.rbegin(); it != list.rend(); ++it) {
    if (std::string_view(*it).starts_with(prefix)) return it->substr(prefix.size());
  }
  return std::nullopt;
}

ScopedTestArgs::ScopedTestArgs(std::vector<std::string> replacement)
    : _saved(std::exchange(stored_args(), std::move(replacement))) {}

// Nested replacements must end in reverse order to bring back the right list.
ScopedTestArgs::~ScopedTestArgs() {
  stored_args() = std::move(_saved);
}

std::optional<std::string> env(const char* name) {
  const char* value = std::getenv(name);
  if (!value) return std::nullopt;
  return std::string(value);
}

}  // namespace drovik::core
