#pragma once
// One run of the drovik-server program on a free loopback port, its log in a file, killed when
// the object goes unless it was stopped first.

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/server/support/net_client.hpp"

namespace drovik::server::testing {

struct ProcessOptions {
  std::string time_scale = "0.01";
  std::vector<std::string> extra_args;
  int descriptor_limit = 0;  // above 0: the program's limit of open files
  bool rate_limits = false;  // the sign-up and failed-guess limits of real use
};

class ServerProcess {
 public:
  ServerProcess(const std::string& program, const std::filesystem::path& db,
                const std::filesystem::path& log, const ProcessOptions& options = {});
  ~ServerProcess();
  ServerProcess(const ServerProcess&) = delete;
  ServerProcess& operator=(const ServerProcess&) = delete;

  uint16_t port() const { return _port; }
  pid_t pid() const { return _pid; }
  std::string log() const;
  // Waits up to `seconds` for `text` to show in the log.
  bool log_shows(const std::string& text, int seconds = 10) const;

  HttpResult call(const std::string& method, const std::string& target,
                  const std::string& body = "", const std::string& who = "") const {
    return http_call(_port, method, target, body, who);
  }
  std::string new_player() const;

  // Sends the signal and waits for the exit; the exit status, or -1 when it had to be killed.
  int stop_with(int signal);
  // Waits up to `seconds` for the program to exit by itself; its status as stop_with() gives.
  int wait_exit(int seconds = 10);

 private:
  std::filesystem::path _log;
  pid_t _pid = -1;
  uint16_t _port = 0;
  bool _reaped = false;
};

}  // namespace drovik::server::testing
