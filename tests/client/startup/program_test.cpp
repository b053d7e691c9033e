// The game program as a player starts it: its options, its exit statuses and its messages.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace drovik {
namespace {

struct GameRun {
  int status = -1;
  std::string out;  // standard output, then standard error
};

// Runs the game with `args` (a shell word list) and the environment changes in `env`.
GameRun run_game(const std::string& args, const std::string& env = "") {
  const std::string command = "env " + env + " SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy " +
                              "ALSOFT_DRIVERS=null DISPLAY= WAYLAND_DISPLAY= " + DROVIK_CLIENT_BIN +
                              " " + args + " 2>&1";
  GameRun run;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return run;
  std::array<char, 4096> chunk{};
  std::size_t got = 0;
  while ((got = std::fread(chunk.data(), 1, chunk.size(), pipe)) > 0)
    run.out.append(chunk.data(), got);
  const int raw = pclose(pipe);
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return run;
}

TEST(Program, HelpAndVersionPrintAndQuit) {
  for (const char* help : {"--help", "-h", "--bogus --help"}) {
    const GameRun run = run_game(help);
    EXPECT_EQ(run.status, 0) << help;
    EXPECT_TRUE(run.out.starts_with("usage: drovik [options]\n")) << help << ": " << run.out;
  }
  const GameRun version = run_game("--version");
  EXPECT_EQ(version.status, 0);
  EXPECT_TRUE(version.out.starts_with("drovik ")) << version.out;
}

TEST(Program, AnUnknownOrMalformedOptionIsOneLineAndStatus2) {
  const char* cases[] = {"--bogus", "--rounds=abc", "--window=0x0", "--api=nowhere"};
  for (const char* args : cases) {
    const GameRun run = run_game(args);
    EXPECT_EQ(run.status, 2) << args;
    EXPECT_TRUE(run.out.starts_with("drovik: ")) << args << ": " << run.out;
    EXPECT_NE(run.out.find("drovik --help"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find('\n'), run.out.size() - 1) << "one line: " << run.out;
  }
}

TEST(Program, MissingResourcesAreOneLineAndStatus1) {
  const GameRun run = run_game("--scrolltest", "DROVIK_RESOURCES=/nonexistent");
  EXPECT_EQ(run.status, 1);
  EXPECT_TRUE(run.out.starts_with("drovik: the game's resources in /nonexistent")) << run.out;
  EXPECT_EQ(run.out.find('\n'), run.out.size() - 1) << "one line: " << run.out;
}

// Self-play that cannot reach a server leaves the table and says so: status 1.
TEST(Program, AFailedSelfPlayRunExitsWithStatus1) {
  // Its own resource folder (the packaged files linked in) and data folder, so the screenshots
  // of this run land in neither the source tree nor the user's folder.
  namespace fs = std::filesystem;
  std::string pattern = (fs::temp_directory_path() / "drovik-program-XXXXXX").string();
  const fs::path work = mkdtemp(pattern.data());
  const fs::path packaged = std::getenv("DROVIK_RESOURCES");
  fs::create_directories(work / "res");
  fs::create_directory_symlink(packaged / "data", work / "res" / "data");
  fs::create_directory_symlink(packaged / "assets", work / "res" / "assets");
  const GameRun run =
      run_game("--autotest --rounds=1",
               "DROVIK_API=http://127.0.0.1:9 DROVIK_DATA_DIR=" + (work / "data").string() +
                   " DROVIK_RESOURCES=" + (work / "res").string());
  fs::remove_all(work);
  EXPECT_NE(run.out.find("FAIL left the table"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("AUTOTEST_DONE rounds=0"), std::string::npos) << run.out;
  EXPECT_EQ(run.status, 1) << run.out;
}

// The timing switch draws the first screen of a fresh player and quits at once with the clock's
// reading, which lies between the moments before and after the run.
TEST(Program, ExitAfterFirstFramePrintsTheMomentAndQuits) {
  namespace fs = std::filesystem;
  std::string pattern = (fs::temp_directory_path() / "drovik-first-frame-XXXXXX").string();
  const fs::path work = mkdtemp(pattern.data());
  const auto nanoseconds = [] {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
  };
  const long long before = nanoseconds();
  const GameRun run = run_game("--exit-after-first-frame",
                               "DROVIK_API=http://127.0.0.1:9 "
                               "DROVIK_DATA_DIR=" +
                                   (work / "data").string());
  const long long after = nanoseconds();
  fs::remove_all(work);
  EXPECT_EQ(run.status, 0) << run.out;
  long long moment = 0;
  ASSERT_EQ(std::sscanf(run.out.c_str(), "first frame %lld", &moment), 1) << run.out;
  EXPECT_GT(moment, before);
  EXPECT_LT(moment, after);
}

}  // namespace
}  // namespace drovik
