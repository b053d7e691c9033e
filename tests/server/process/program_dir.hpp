#pragma once
// A test's own folder for the server program's database, logs and files, removed afterwards,
// and a way to run the program to its end.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

namespace drovik::server::testing {

class ProgramDir : public ::testing::Test {
 protected:
  void SetUp() override {
    _dir = std::filesystem::temp_directory_path() /
           ("drovik-ops-" + std::to_string(getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(_dir);
    std::filesystem::create_directories(_dir);
  }
  void TearDown() override { std::filesystem::remove_all(_dir); }

  std::filesystem::path path(const std::string& name) const { return _dir / name; }
  // Writes `text` to the file `name` of the folder; its path.
  std::filesystem::path write(const std::string& name, const std::string& text) const;

  std::filesystem::path _dir;
};

struct ProgramRun {
  int status = -1;     // the exit status
  std::string output;  // standard output and error
};

// Runs the server program with `args` until it exits.
ProgramRun run_program(const std::vector<std::string>& args);

}  // namespace drovik::server::testing
