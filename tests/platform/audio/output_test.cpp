#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>

#include "ogg_writer.hpp"
#include "platform/audio/player.hpp"

namespace drovik::audio {
namespace {

// The sound library reads its drivers and settings once per process, so each of these runs in a
// child process of its own with its own environment. Returns the child's exit code.
int in_child(const std::function<int()>& body) {
  std::fflush(nullptr);
  const pid_t pid = fork();
  if (pid == 0) _exit(body());
  int status = 0;
  if (pid < 0 || waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string read_all(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

TEST(Output, WhatIsPlayedReachesTheOutput) {
  testing::TempFolder folder;
  const std::string wav = folder.path() + "/out.wav";
  const std::string conf = folder.write("alsoft.conf", "drivers=wave\n[wave]\nfile=" + wav + "\n");
  const std::string ogg = testing::encode_tone(1, 22050, 0.3, 600.0);
  const int code = in_child([&] {
    setenv("ALSOFT_CONF", conf.c_str(), 1);
    setenv("ALSOFT_DRIVERS", "wave", 1);
    Device output;
    if (!output.is_open()) return 2;
    Player player(output);
    player.set_sound(Sound::decode(ogg, output));
    player.play();
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (player.is_playing() && std::chrono::steady_clock::now() < give_up) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return player.is_playing() ? 3 : 0;
  });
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
  testing::TempFolder folder;
  const std::string log = folder.path() + "/stderr.txt";
  const std::string ogg = testing::encode_tone(1, 8000, 0.1);
  const int code = in_child([&] {
    // The machine's own sound system, whatever it is (here: none).
    unsetenv("ALSOFT_DRIVERS");
    const int fd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0) return 2;
    dup2(fd, STDERR_FILENO);
    close(fd);
    Device output;
    Player player(output);
    player.set_sound(Sound::decode(ogg, output));
    player.set_volume_db(-3);
    player.play();
    player.stop();
    return 0;
  });
  ASSERT_EQ(code, 0);
  EXPECT_EQ(read_all(log), "");
}

}  // namespace
}  // namespace drovik::audio
