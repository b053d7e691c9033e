#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/args.hpp"
#include "platform/core/clock.hpp"
#include "platform/core/paths.hpp"
#include "platform/core/platform_info.hpp"

namespace drovik::core {
namespace {

namespace fs = std::filesystem;

// Sets an environment variable for the scope, restoring the previous value.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::optional<std::string>& value)
      : _name(name), _saved(env(name)) {
    apply(value);
  }
  ~ScopedEnv() { apply(_saved); }

 private:
  void apply(const std::optional<std::string>& value) {
    if (value) {
      setenv(_name, value->c_str(), 1);
    } else {
      unsetenv(_name);
    }
  }
  const char* _name;
  std::optional<std::string> _saved;
};

// A fresh folder under the system's temp dir, removed at the end.
class TempDir {
 public:
  TempDir() {
    std::string pattern = (fs::temp_directory_path() / "drovik-core-XXXXXX").string();
    _path = mkdtemp(pattern.data()) ? pattern : std::string();
  }
  ~TempDir() {
    std::error_code error;
    if (!_path.empty()) fs::remove_all(_path, error);
  }
  const std::string& path() const { return _path; }

 private:
  std::string _path;
};

TEST(Args, StoredWithoutTheProgramNameAndReadByName) {
  ScopedTestArgs restore({});
  const char* argv[] = {"drovik", "--autotest", "--rounds=2", "--room=a", "--rounds=5", "--"};
  set_args(6, argv);
  EXPECT_EQ(args().size(), 5u);
  EXPECT_TRUE(has_arg("--autotest"));
  EXPECT_FALSE(has_arg("--auto"));  // whole arguments only
  EXPECT_FALSE(has_arg("drovik"));
  EXPECT_EQ(arg_value("--rounds="), "5");  // the last one wins
  EXPECT_EQ(arg_value("--room="), "a");
  EXPECT_EQ(arg_value("--api="), std::nullopt);
}

TEST(Args, TestOverrideRestoresThePreviousArguments) {
  ScopedTestArgs outer({"--scrolltest"});
  {
    ScopedTestArgs inner({"--api=", "--x"});
    EXPECT_EQ(arg_value("--api="), "");  // present but empty is not absent
    EXPECT_FALSE(has_arg("--scrolltest"));
  }
  EXPECT_TRUE(has_arg("--scrolltest"));
}

TEST(Clock, MonotonicAndReplaceableInTests) {
  const double a = now_seconds();
  const double b = now_seconds();
  EXPECT_LE(a, b);
  {
    ScopedTestClock clock(100.0);
    EXPECT_EQ(now_seconds(), 100.0);
    clock.advance(0.04);
    EXPECT_DOUBLE_EQ(now_seconds(), 100.04);
  }
  EXPECT_LT(now_seconds(), 100.0 + b);  // the real clock is back
  EXPECT_GE(now_seconds(), b);
}

TEST(Paths, ResourcesComeFromTheConfiguredFolder) {
  TempDir dir;
  ASSERT_FALSE(dir.path().empty());
  fs::create_directories(fs::path(dir.path()) / "data");
  std::ofstream(fs::path(dir.path()) / "data" / "cards.json") << "{\"x\":1}";
  ScopedEnv resources("DROVIK_RESOURCES", dir.path());
  EXPECT_EQ(resource_dir(), dir.path());
  EXPECT_TRUE(resource_exists("data/cards.json"));
  EXPECT_FALSE(resource_exists("assets/sfx/8bit/none.ogg"));
  EXPECT_EQ(read_resource("data/cards.json"), "{\"x\":1}");
  EXPECT_EQ(read_resource("data/missing.json"), std::nullopt);
  EXPECT_EQ(read_resource("data"), std::nullopt);  // a folder is not a file
}

TEST(Paths, UnsetResourceFolderFallsBackToTheBuiltInOne) {
  ScopedEnv resources("DROVIK_RESOURCES", std::nullopt);
  // The test binary sits in the build tree, beside neither layout: the source tree's folder.
  EXPECT_TRUE(resource_exists("data/cards.json"));
}

// Runs a copy of the probe program placed at `exe` (DROVIK_RESOURCES unset unless `resources`
// is given) and returns the folder it found.
std::string probe_from(const fs::path& exe, const std::optional<std::string>& resources = {}) {
  std::error_code error;
  fs::create_directories(exe.parent_path(), error);
  fs::copy_file(RESOURCE_PROBE, exe, fs::copy_options::overwrite_existing, error);
  if (error) return "cannot copy the probe: " + error.message();
  ScopedEnv variable("DROVIK_RESOURCES", resources);
  FILE* pipe = popen(exe.string().c_str(), "r");
  if (pipe == nullptr) return "cannot run the probe";
  std::string out;
  char buffer[512];
  for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
  pclose(pipe);
  return out;
}

TEST(Paths, ResourcesAreFoundFromTheBuildFolderAndFromAnInstalledLayout) {
  TempDir dir;
  const fs::path root = dir.path();
  // Installed: <prefix>/bin/program with <prefix>/share/drovik holding the marker.
  fs::create_directories(root / "usr" / "share" / "drovik");
  std::ofstream(root / "usr" / "share" / "drovik" / std::string(RESOURCE_MARKER)) << "drovik\n";
  EXPECT_EQ(fs::path(probe_from(root / "usr" / "bin" / "drovik")),
            fs::canonical(root / "usr" / "share" / "drovik"));
  // A share folder without the marker is someone else's, whatever game files it holds.
  fs::create_directories(root / "other" / "share" / "drovik" / "data");
  std::ofstream(root / "other" / "share" / "drovik" / "data" / "cards.json") << "[]";
  fs::create_directories(root / "other" / "bin" / "resources");
  EXPECT_EQ(fs::path(probe_from(root / "other" / "bin" / "drovik")),
            root / "other" / "bin" / "resources");
  // The variable wins over any layout.
  EXPECT_EQ(probe_from(root / "usr" / "bin" / "drovik", "/somewhere/else"), "/somewhere/else");
  // In the build folder, beside neither layout: the source tree's resources.
  const std::string built = probe_from(root / "build" / "drovik");
  EXPECT_TRUE(fs::is_regular_file(fs::path(built) / "data" / "cards.json")) << built;
  EXPECT_TRUE(fs::is_directory(fs::path(built) / "assets" / "fonts")) << built;
}

TEST(Paths, UserDataFolderFollowsTheEnvironmentAndIsCreated) {
  TempDir dir;
  const std::string custom = (fs::path(dir.path()) / "custom" / "deeper").string();
  const std::string xdg = (fs::path(dir.path()) / "xdg").string();
  {
    ScopedEnv data("DROVIK_DATA_DIR", custom);
    EXPECT_EQ(user_data_dir(), custom);
    EXPECT_TRUE(fs::is_directory(custom));
  }
  {
    ScopedEnv data("DROVIK_DATA_DIR", std::nullopt);
    ScopedEnv home("XDG_DATA_HOME", xdg);
    EXPECT_EQ(fs::path(user_data_dir()), fs::path(xdg) / "drovik");
  }
  {
    ScopedEnv data("DROVIK_DATA_DIR", std::nullopt);
    ScopedEnv unset_xdg("XDG_DATA_HOME", std::nullopt);
    ScopedEnv home("HOME", dir.path());
    EXPECT_EQ(fs::path(user_data_dir()), fs::path(dir.path()) / ".local" / "share" / "drovik");
    EXPECT_TRUE(fs::is_directory(fs::path(dir.path()) / ".local" / "share" / "drovik"));
  }
}

TEST(PlatformInfo, DesktopBuildFacts) {
  EXPECT_FALSE(is_browser());
  EXPECT_FALSE(is_mobile());
  EXPECT_EQ(page_origin(), "");
  EXPECT_EQ(app_version(), "1");
  EXPECT_EQ(env("DROVIK_SURELY_UNSET_VARIABLE"), std::nullopt);
}

}  // namespace
}  // namespace drovik::core
