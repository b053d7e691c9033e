/*
 * Runs a server program as a child process and watches it from outside through its log file, its
 * HTTP port and its wait status. The constructor forks, redirects the child's stderr to the log
 * and polls that log until the chosen port appears. Whether the child has been reaped is shared
 * state: wait_exit() sets it, and the destructor kills only a child not yet collected.
 */
#include "tests/server/support/server_process.hpp"

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <boost/json.hpp>
#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "tests/server/support/server_fixture.hpp"

namespace drovik::server::testing {

using namespace std::chrono_literals;

namespace {

std::string read_text(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

ServerProcess::ServerProcess(const std::string& program, const std::filesystem::path& db,
                             const std::filesystem::path& log, const ProcessOptions& options)
    : _log(log) {
  std::vector<std::string> args = {program, "--port=0", "--db=" + db.string(),
                                   "--cards=" + cards_file(), "--time-scale=" + options.time_scale};
  if (!options.rate_limits) args.push_back("--no-rate-limit");
  args.insert(args.end(), options.extra_args.begin(), options.extra_args.end());
  _pid = fork();
  if (_pid == 0) {
    FILE* out = std::freopen(log.c_str(), "w", stderr);
    // _exit skips the exit handlers and stdio buffers copied from the test process. A parent
    // waiting on the child sees 127 for a failed redirect or exec and 126 for a failed limit.
    if (!out) _exit(127);
    if (options.descriptor_limit > 0) {
      rlimit limit{static_cast<rlim_t>(options.descriptor_limit),
                   static_cast<rlim_t>(options.descriptor_limit)};
      if (setrlimit(RLIMIT_NOFILE, &limit) != 0) _exit(126);
    }
    // execv wants a null-terminated array of mutable pointers; these point into the strings of
    // args, which must stay unchanged until the call.
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    _exit(127);
  }
  // The port is in the line "listening on ADDRESS:PORT".
  auto end = std::chrono::steady_clock::now() + 10s;
  // If no port shows within ten seconds, the loop ends with _port still 0 and the child possibly
  // running.
  while (std::chrono::steady_clock::now() < end && _port == 0) {
    std::string text = read_text(log);
    auto at = text.find("listening on ");
    auto eol = at == std::string::npos ? std::string::npos : text.find('\n', at);
    if (eol != std::string::npos) {
      std::string line = text.substr(at, eol - at);
      _port = static_cast<uint16_t>(std::stoi(line.substr(line.rfind(':') + 1)));
    } else {
      std::this_thread::sleep_for(20ms);
    }
  }
}

ServerProcess::~ServerProcess() {
  if (_pid > 0 && !_reaped) {
    kill(_pid, SIGKILL);
    waitpid(_pid, nullptr, 0);
  }
}

std::string ServerProcess::log() const {
  return read_text(_log);
}

bool ServerProcess::log_shows(const std::string& text, int seconds) const {
  auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (std::chrono::steady_clock::now() < end) {
    if (log().find(text) != std::string::npos) return true;
    std::this_thread::sleep_for(20ms);
  }
  // One last look, for text that arrived during the final sleep; with zero seconds it is the only
  // look.
  return log().find(text) != std::string::npos;
}

std::string ServerProcess::new_player() const {
  auto r = call("POST", "/api/player", R"({"name":"Keeper","avatar":2})");
  if (r.status != 200) return "";
  return std::string(r.json["id"].as_string()) + ":" + std::string(r.json["token"].as_string());
}

int ServerProcess::stop_with(int signal) {
  kill(_pid, signal);
  return wait_exit();
}

int ServerProcess::wait_exit(int seconds) {
  auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  int status = 0;
  while (std::chrono::steady_clock::now() < end) {
    // WNOHANG returns at once while the child runs, so the deadline holds. Once reaped, the pid
    // may be reused, and the destructor must not signal it.
    if (waitpid(_pid, &status, WNOHANG) == _pid) {
      _reaped = true;
      if (WIFEXITED(status)) return WEXITSTATUS(status);
      // Death by signal follows the shell's convention: SIGKILL, 9, gives 137.
      return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : -1;
    }
    std::this_thread::sleep_for(20ms);
  }
  return -1;
}

}  // namespace drovik::server::testing
