#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "ogg_writer.hpp"
#include "platform/audio/music_stream.hpp"
#include "platform/audio/player.hpp"

namespace drovik::audio {
namespace {

// The sound library reads its drivers and settings once per process, and an earlier test of this
// program may already have opened it. So each case below runs its sound part in a fresh run of
// this test program, started with the environment the case needs and the folder the case
// prepared; the fresh run finds that folder through this variable and exits with the result.
constexpr const char* FRESH_RUN_FOLDER = "DROVIK_AUDIO_FRESH_RUN_FOLDER";

// The prepared folder when this process is such a fresh run.
std::optional<std::string> fresh_run_folder() {
  const char* folder = std::getenv(FRESH_RUN_FOLDER);
  if (folder == nullptr || *folder == '\0') return std::nullopt;
  return std::string(folder);
}

// A variable to set, or (without a value) to remove, in the fresh run's environment.
using EnvChange = std::pair<std::string, std::optional<std::string>>;

// Runs the current test case again in a fresh process with `changes` applied and `folder`
// handed over; returns its exit code (-1 when it could not run or did not exit).
int run_fresh(const std::string& folder, const std::vector<EnvChange>& changes) {
  const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
  const std::string filter =
      std::string("--gtest_filter=") + test->test_suite_name() + "." + test->name();
  std::fflush(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    for (const auto& [name, value] : changes) {
      if (value) {
        setenv(name.c_str(), value->c_str(), 1);
      } else {
        unsetenv(name.c_str());
      }
    }
    setenv(FRESH_RUN_FOLDER, folder.c_str(), 1);
    // The fresh run's own test report is of no interest; its exit code says it all.
    const int null_fd = ::open("/dev/null", O_WRONLY);
    if (null_fd >= 0) dup2(null_fd, STDOUT_FILENO);
    char* const argv[] = {const_cast<char*>("audio_tests"), const_cast<char*>(filter.c_str()),
                          nullptr};
    execv("/proc/self/exe", argv);
    _exit(127);
  }
  int status = 0;
  if (pid < 0 || waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Ends the fresh run with `code`, skipping the test framework's own ending.
[[noreturn]] void finish_fresh_run(int code) {
  std::fflush(nullptr);
  _exit(code);
}

std::string read_all(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// Plays the tone of `folder` to its end: 0, or 2 when no output opened, 3 when it never ended.
int play_tone_to_end(const std::string& folder) {
  Device output;
  if (!output.is_open()) return 2;
  Player player(output);
  player.set_sound(Sound::decode(read_all(folder + "/tone.ogg"), output));
  player.play();
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (player.is_playing() && std::chrono::steady_clock::now() < give_up) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return player.is_playing() ? 3 : 0;
}

TEST(Output, WhatIsPlayedReachesTheOutput) {
  if (auto folder = fresh_run_folder()) finish_fresh_run(play_tone_to_end(*folder));
  testing::TempFolder folder;
  const std::string wav = folder.path() + "/out.wav";
  const std::string conf = folder.write("alsoft.conf", "drivers=wave\n[wave]\nfile=" + wav + "\n");
  folder.write("tone.ogg", testing::encode_tone(1, 22050, 0.3, 600.0));
  // The tests' environment asks for the null output; this case needs the file-writing one.
  const int code = run_fresh(folder.path(), {{"ALSOFT_CONF", conf}, {"ALSOFT_DRIVERS", "wave"}});
  ASSERT_EQ(code, 0) << "2: the wave output did not open, 3: the sound never ended";
  const std::string bytes = read_all(wav);
  ASSERT_GT(bytes.size(), 44u);
  ASSERT_EQ(bytes.substr(0, 4), "RIFF");
  // Count the bytes of the data that are not silence: the tone must be in there.
  std::size_t loud = 0;
  for (std::size_t i = 44; i < bytes.size(); ++i) {
    if (bytes[i] != 0) ++loud;
  }
  EXPECT_GT(loud, 1000u);
}

TEST(Output, NoSoundCardMeansSilenceWithoutAWord) {
  if (auto folder = fresh_run_folder()) {
    const int fd = ::open((*folder + "/stderr.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0) finish_fresh_run(2);
    dup2(fd, STDERR_FILENO);
    close(fd);
    Device output;
    Player player(output);
    player.set_sound(Sound::decode(read_all(*folder + "/tone.ogg"), output));
    player.set_volume_db(-3);
    player.play();
    player.stop();
    finish_fresh_run(0);
  }
  testing::TempFolder folder;
  folder.write("tone.ogg", testing::encode_tone(1, 8000, 0.1));
  // The machine's own sound system, whatever it is (here: none).
  const int code = run_fresh(folder.path(), {{"ALSOFT_DRIVERS", std::nullopt}});
  ASSERT_EQ(code, 0);
  EXPECT_EQ(read_all(folder.path() + "/stderr.txt"), "");
}

// Streams the tone of `folder` to its end in short buffers, refilled as a frame loop would:
// 0, or 2 when no output opened, 3 when it never ended.
int stream_tone_to_end(const std::string& folder) {
  Device output;
  if (!output.is_open()) return 2;
  auto stream = MusicStream::open(
      std::make_shared<const std::string>(read_all(folder + "/tone.ogg")), output, 512);
  if (!stream) return 3;
  stream->play(false);
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (stream->is_playing() && std::chrono::steady_clock::now() < give_up) {
    stream->pump();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return stream->is_playing() ? 3 : 0;
}

// The bytes of a WAV file's samples that are not silence.
std::size_t loud_bytes(const std::string& wav) {
  std::size_t loud = 0;
  for (std::size_t i = 44; i < wav.size(); ++i) loud += wav[i] != 0;
  return loud;
}

// A piece far longer than the queued buffers comes out as whole as the same piece decoded at once.
TEST(Output, AStreamedPieceReachesTheOutputWhole) {
  if (auto folder = fresh_run_folder()) {
    const bool streamed = read_all(*folder + "/mode") == "streamed";
    finish_fresh_run(streamed ? stream_tone_to_end(*folder) : play_tone_to_end(*folder));
  }
  testing::TempFolder folder;
  folder.write("tone.ogg", testing::encode_tone(1, 8000, 1.2, 500.0));
  std::size_t loud[2] = {};
  for (int streamed = 0; streamed < 2; ++streamed) {
    const std::string wav = folder.path() + "/out" + std::to_string(streamed) + ".wav";
    const std::string conf =
        folder.write("alsoft.conf", "drivers=wave\n[wave]\nfile=" + wav + "\n");
    folder.write("mode", streamed ? "streamed" : "whole");
    const int code = run_fresh(folder.path(), {{"ALSOFT_CONF", conf}, {"ALSOFT_DRIVERS", "wave"}});
    ASSERT_EQ(code, 0) << "2: the wave output did not open, 3: the sound never ended";
    loud[streamed] = loud_bytes(read_all(wav));
  }
  ASSERT_GT(loud[0], 10000u);
  EXPECT_NEAR(static_cast<double>(loud[1]), static_cast<double>(loud[0]), 0.03 * loud[0]);
}

}  // namespace
}  // namespace drovik::audio
