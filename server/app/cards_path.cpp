/*
 * Builds a list of places for the card catalogue, in order of preference, and returns the first
 * that is a regular file.
 */
#include "server/app/cards_path.hpp"

#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

namespace drovik::server {

namespace fs = std::filesystem;

namespace {

// Uses Linux's link to the running program; an empty path on failure makes the caller skip the
// places beside the binary.
fs::path exe_dir() {
  std::error_code error;
  fs::path exe = fs::read_symlink("/proc/self/exe", error);
  return error ? fs::path() : exe.parent_path();
}

}  // namespace

std::string default_cards_file(const std::string& built_in) {
  const fs::path rel = fs::path("data") / "cards.json";
  std::vector<fs::path> candidates;
  if (const char* res = std::getenv("DROVIK_RESOURCES"); res && *res) {
    candidates.push_back(fs::path(res) / rel);
  }
  if (fs::path base = exe_dir(); !base.empty()) {
    candidates.push_back(base / ".." / "share" / "drovik" / rel);
    candidates.push_back(base / "resources" / rel);
  }
  for (const fs::path& path : candidates) {
    std::error_code error;
    // Resolves the "..", so /usr/bin/../share becomes /usr/share in the result.
    if (fs::is_regular_file(path, error)) return fs::weakly_canonical(path, error).string();
  }
  return built_in;
}

}  // namespace drovik::server
