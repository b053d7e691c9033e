/*
 * Starts a program with fork and exec, and tracks it by _pid, which is positive while a child is
 * held. running() and stop() collect the ended child with waitpid and reset _pid, so a number the
 * system may reuse is not signalled later. The destructor calls stop() and can therefore block for
 * the grace period. In the browser build start() refuses and the rest does nothing.
 */
#include "platform/core/child_process.hpp"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

#ifndef __EMSCRIPTEN__
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace drovik::core {

#ifdef __EMSCRIPTEN__

bool ChildProcess::start(const std::string&, const std::vector<std::string>&, const std::string&,
                         std::string& error) {
  error = "a page cannot start programs";
  return false;
}
ChildProcess::~ChildProcess() = default;
bool ChildProcess::running() {
  return _pid > 0;  // never: start() refuses
}
void ChildProcess::stop(double) {}

#else

bool ChildProcess::start(const std::string& program, const std::vector<std::string>& args,
                         const std::string& log, std::string& error) {
  if (_pid > 0) {
    error = "already running";
    return false;
  }
  // A failed exec in the child shows only as exit code 127, so the common causes are reported here
  // through `error`.
  if (::access(program.c_str(), X_OK) != 0) {
    error = program + ": " + std::strerror(errno);
    return false;
  }
  // The child's dup2 copies do not inherit O_CLOEXEC, so only its standard output and error stay
  // open on the log.
  const int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (out < 0) {
    error = log + ": " + std::strerror(errno);
    return false;
  }
  // Everything the child needs is made before the fork: after it only async-signal-safe calls.
  std::vector<std::string> owned{program};
  owned.insert(owned.end(), args.begin(), args.end());
  // These pointers lead into the strings of `owned`, which must not change from here on.
  std::vector<char*> argv;
  for (std::string& arg : owned) argv.push_back(arg.data());
  argv.push_back(nullptr);
  const pid_t parent = ::getpid();

  const pid_t pid = ::fork();
  if (pid < 0) {
    error = std::string("fork: ") + std::strerror(errno);
    ::close(out);
    return false;
  }
  if (pid == 0) {
    // Ends with this process, whatever way it ends; unless that already happened.
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    // If the parent ended before prctl took effect, no signal would come; a changed parent id
    // reveals that.
    if (::getppid() != parent) ::_exit(127);
    const int none = ::open("/dev/null", O_RDONLY);
    if (none >= 0) ::dup2(none, STDIN_FILENO);
    ::dup2(out, STDOUT_FILENO);
    ::dup2(out, STDERR_FILENO);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  ::close(out);
  _pid = pid;
  return true;
}

ChildProcess::~ChildProcess() {
  stop();
}

bool ChildProcess::running() {
  if (_pid <= 0) return false;
  int status = 0;
  // WNOHANG returns 0 at once while the child runs; other results end the tracking.
  const pid_t seen = ::waitpid(_pid, &status, WNOHANG);
  if (seen == 0) return true;
  _pid = -1;
  return false;
}

void ChildProcess::stop(double grace_seconds) {
  if (!running()) return;
  ::kill(_pid, SIGTERM);
  const auto give_up =
      std::chrono::steady_clock::now() + std::chrono::duration<double>(grace_seconds);
  while (std::chrono::steady_clock::now() < give_up) {
    if (!running()) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ::kill(_pid, SIGKILL);
  ::waitpid(_pid, nullptr, 0);
  _pid = -1;
}

#endif

}  // namespace drovik::core
