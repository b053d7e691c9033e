// Exec to the first presented frame: the game (`--exit-after-first-frame`, a fresh player with no
// server answering, so the first screen is the onboarding one) against the SDL2 peer, run
// alternately so both see the same machine. Each program prints the steady clock's reading at its
// first present; the time from just before the spawn to that reading is the figure.
//
//   bench_startup [RUNS]   (20 by default; offscreen video unless a display is set)
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

constexpr double AIM_RATIO = 3.0;

long long steady_ns() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// Milliseconds from the spawn to the reading the program prints; negative when it failed.
double time_to_first_frame(const std::vector<std::string>& argv) {
  int out[2];
  if (pipe(out) != 0) return -1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  const long long start = steady_ns();
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  std::string text;
  char chunk[256];
  ssize_t got = 0;
  while (spawned == 0 && (got = read(out[0], chunk, sizeof chunk)) > 0) text.append(chunk, got);
  close(out[0]);
  int status = 0;
  if (spawned != 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) ||
      WEXITSTATUS(status) != 0) {
    return -1;
  }
  long long moment = 0;
  const std::size_t at = text.find("first frame ");
  if (at == std::string::npos || std::sscanf(text.c_str() + at, "first frame %lld", &moment) != 1)
    return -1;
  return static_cast<double>(moment - start) / 1e6;
}

struct Figures {
  double min = 0, median = 0;
};

Figures figures(std::vector<double> ms) {
  std::sort(ms.begin(), ms.end());
  return {ms.front(), ms[ms.size() / 2]};
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
  if (std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr)
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  setenv("ALSOFT_DRIVERS", "null", 0);
  setenv("DROVIK_RESOURCES", DROVIK_RESOURCES_DIR, 0);
  // Nothing answers here, so the game neither finds nor starts a server.
  setenv("DROVIK_API", "http://127.0.0.1:9", 1);
  namespace fs = std::filesystem;
  std::string pattern = (fs::temp_directory_path() / "drovik-startup-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) return 1;
  const fs::path work = pattern;
  setenv("DROVIK_DATA_DIR", (work / "data").c_str(), 1);

  std::vector<double> game, peer;
  for (int i = 0; i < runs; ++i) {
    const double p = time_to_first_frame({DROVIK_PEER_BIN});
    const double g =
        time_to_first_frame({DROVIK_CLIENT_BIN, "--window=360x640", "--exit-after-first-frame"});
    if (p < 0 || g < 0) {
      std::fprintf(stderr, "bench_startup: a run failed (peer %.1f, game %.1f)\n", p, g);
      fs::remove_all(work);
      return 1;
    }
    peer.push_back(p);
    game.push_back(g);
    // Every run is a first start: no save file left from the previous one.
    fs::remove_all(work / "data");
  }
  fs::remove_all(work);
  const Figures g = figures(game), p = figures(peer);
  std::printf("exec to first presented frame, %d alternating runs (min / median):\n", runs);
  std::printf("  SDL2 peer  %7.1f / %7.1f ms\n", p.min, p.median);
  std::printf("  drovik     %7.1f / %7.1f ms\n", g.min, g.median);
  std::printf("  ratio      %7.1fx / %6.1fx   (aim: at most %.0fx the peer)\n", g.min / p.min,
              g.median / p.median, AIM_RATIO);
  return 0;
}
