/*
 * Finds the folders the program reads from and writes to, and reads whole files. For resources, an
 * environment variable wins over a folder found near the binary, which wins over the path compiled
 * in. The variable is asked for on each call, while the search near the binary runs once and its
 * result is kept, even when it found nothing.
 */
#include "platform/core/paths.hpp"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "platform/core/args.hpp"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#ifndef DROVIK_RESOURCE_DIR
#define DROVIK_RESOURCE_DIR "client"
#endif

namespace drovik::core {

namespace fs = std::filesystem;

namespace {

// A variable set to the empty string counts as unset, so callers fall through to their next
// choice.
std::optional<std::string> non_empty_env(const char* name) {
  auto value = env(name);
  if (value && value->empty()) return std::nullopt;
  return value;
}

fs::path exe_dir() {
  static const fs::path DIR = [] {
    std::error_code error;
    // Where this link cannot be read the folder stays empty; installed_dir() then finds nothing
    // and program_dir() returns "".
    fs::path exe = fs::read_symlink("/proc/self/exe", error);
    return error ? fs::path() : exe.parent_path();
  }();
  return DIR;
}

// The folder beside the binary never changes while the program runs, so look once.
const std::optional<std::string>& installed_dir() {
  static const std::optional<std::string> DIR = []() -> std::optional<std::string> {
    const fs::path base = exe_dir();
    if (base.empty()) return std::nullopt;
    std::error_code error;
    // A binary in /usr/local/bin looks in /usr/local/bin/../share/drovik, returned as
    // /usr/local/share/drovik.
    const fs::path shared = base / ".." / "share" / "drovik";
    if (fs::is_regular_file(shared / RESOURCE_MARKER, error)) {
      return fs::weakly_canonical(shared, error).string();
    }
    const fs::path beside = base / "resources";
    if (fs::is_directory(beside, error)) return beside.string();
    return std::nullopt;
  }();
  return DIR;
}

}  // namespace

std::string resource_dir() {
  if (auto dir = non_empty_env("DROVIK_RESOURCES")) return *dir;
  if (const auto& dir = installed_dir()) return *dir;
  return DROVIK_RESOURCE_DIR;
}

bool resources_installed() {
  // The variable is checked too, because resource_dir() prefers it even when an installed folder
  // exists.
  return !non_empty_env("DROVIK_RESOURCES") && installed_dir().has_value();
}

std::string program_dir() {
  return exe_dir().string();
}

std::string resource_path(std::string_view rel) {
  return (fs::path(resource_dir()) / fs::path(rel)).string();
}

bool resource_exists(std::string_view rel) {
  std::error_code error;
  return fs::exists(resource_path(rel), error);
}

std::optional<std::string> read_resource(std::string_view rel) {
  return read_file(resource_path(rel));
}

std::string user_data_dir() {
  fs::path dir;
  if (auto custom = non_empty_env("DROVIK_DATA_DIR")) {
    dir = *custom;
  } else if (auto xdg = non_empty_env("XDG_DATA_HOME")) {
    dir = fs::path(*xdg) / "drovik";
  } else if (auto home = non_empty_env("HOME")) {
    dir = fs::path(*home) / ".local" / "share" / "drovik";
  } else {
    dir = fs::temp_directory_path() / "drovik";
  }
  std::error_code error;
  fs::create_directories(dir, error);
  return dir.string();
}

void user_data_written() {
#ifdef __EMSCRIPTEN__
  // The page's script mounts the folder and coalesces overlapping copies.
  EM_ASM({
    if (Module.drovikPersist) Module.drovikPersist();
  });
#endif
}

std::optional<std::string> read_file(const std::string& path) {
  std::error_code error;
  // Opening a directory as a stream can succeed on some systems, so other kinds of path are turned
  // away first.
  if (!fs::is_regular_file(path, error)) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream content;
  content << in.rdbuf();
  // An empty file sets the fail bit on `content`, not the bad bit on `in`, so it yields "" rather
  // than nothing.
  if (in.bad()) return std::nullopt;
  return std::move(content).str();
}

}  // namespace drovik::core
