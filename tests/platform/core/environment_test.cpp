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
