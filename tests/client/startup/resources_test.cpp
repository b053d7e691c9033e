/*
 * Checks that check_resources returns an empty string for a complete resource folder and otherwise
 * one line naming the problem. Tests that damage files do so in a ResourceCopy, which redirects
 * DROVIK_RESOURCES for its lifetime, so the packaged files stay untouched.
 */
#include "client/startup/resources.hpp"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/args.hpp"

namespace drovik {
namespace {

namespace fs = std::filesystem;

// A copy of the packaged resources in a temporary folder, named by DROVIK_RESOURCES while it
// lives, so a test can take files away.
class ResourceCopy {
 public:
  ResourceCopy() : _saved(core::env("DROVIK_RESOURCES").value_or("")) {
    std::string pattern = (fs::temp_directory_path() / "drovik-res-XXXXXX").string();
    // mkdtemp fills in the X characters in place, so it needs a writable buffer.
    _path = mkdtemp(pattern.data());
    fs::copy(fs::path(_saved) / "data", _path / "data", fs::copy_options::recursive);
    fs::copy(fs::path(_saved) / "assets", _path / "assets", fs::copy_options::recursive);
    // Set last: if a copy throws, the destructor does not run, and the variable still holds its
    // old value.
    setenv("DROVIK_RESOURCES", _path.c_str(), 1);
  }
  ~ResourceCopy() {
    setenv("DROVIK_RESOURCES", _saved.c_str(), 1);
    std::error_code error;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    fs::remove_all(_path, error);
  }
  const fs::path& path() const { return _path; }

 private:
  std::string _saved;
  fs::path _path;
};

TEST(Resources, ThePackagedOnesAreComplete) {
  EXPECT_EQ(check_resources(), "");
}

TEST(Resources, AMissingOrUnreadableFileIsNamedInOneLine) {
  struct Case {
    const char* file;
    bool folder_instead;  // a folder in its place cannot be read, even by root
    const char* what;
  };
  const Case cases[] = {
      {"data/cards.json", false, "data/cards.json is missing or unreadable"},
      {"assets/fonts/PixelifySans.ttf", false, "assets/fonts/PixelifySans.ttf is missing"},
      {"assets/cards/h50.png", true, "assets/cards/h50.png is missing or unreadable"},
      {"assets/ui/avatar_11.png", false, "assets/ui/avatar_11.png is missing"},
  };
  for (const Case& c : cases) {
    // A fresh copy for each case keeps the damage of one from showing up in the next.
    ResourceCopy copy;
    fs::remove(copy.path() / c.file);
    if (c.folder_instead) fs::create_directory(copy.path() / c.file);
    const std::string problem = check_resources();
    EXPECT_NE(problem.find(copy.path().string()), std::string::npos) << problem;
    EXPECT_NE(problem.find(c.what), std::string::npos) << problem;
    EXPECT_NE(problem.find("DROVIK_RESOURCES"), std::string::npos) << problem;
    EXPECT_EQ(problem.find('\n'), std::string::npos) << problem;
  }
}

TEST(Resources, ACatalogueThatIsNotOneIsNamed) {
  ResourceCopy copy;
  // This is readable, valid JSON, so only a look at its contents can reject it. The temporary
  // stream closes at the end of the statement, which puts the text on disk before the check.
  std::ofstream(copy.path() / "data" / "cards.json") << "{\"cards\": []}";
  EXPECT_NE(check_resources().find("data/cards.json holds no card catalogue"), std::string::npos);
}

}  // namespace
}  // namespace drovik
