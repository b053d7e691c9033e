#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace drovik::core {

// The user's command-line arguments (without the program name), stored once by main.
void set_args(int argc, const char* const* argv);
const std::vector<std::string>& args();

// True when an argument equals `name` exactly.
bool has_arg(std::string_view name);

// The rest of the LAST argument that starts with `prefix` (e.g. "--rounds="), if any.
std::optional<std::string> arg_value(std::string_view prefix);

// Replaces the arguments for tests, restoring the previous ones at the end of its life.
class ScopedTestArgs {
 public:
  explicit ScopedTestArgs(std::vector<std::string> replacement);
  ScopedTestArgs(const ScopedTestArgs&) = delete;
  ScopedTestArgs& operator=(const ScopedTestArgs&) = delete;
  ~ScopedTestArgs();

 private:
  std::vector<std::string> _saved;
};

// An environment variable, or nothing when it is unset.
std::optional<std::string> env(const char* name);

}  // namespace drovik::core
