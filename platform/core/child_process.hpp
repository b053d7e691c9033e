#pragma once

#include <string>
#include <vector>

namespace drovik::core {

// A program this one started and owns: it is asked to end (SIGTERM, then SIGKILL after a grace
// period) when its owner goes, and the system ends it too should this process die first.
class ChildProcess {
 public:
  // Runs `program` with `args`; its standard output and error go to the file `log` (made anew).
  // Nothing runs when the result is false; `error` then says why.
  bool start(const std::string& program, const std::vector<std::string>& args,
             const std::string& log, std::string& error);
  ChildProcess() = default;
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  // Still running (not yet ended, or ended but not yet seen to have).
  bool running();
  // Asks it to end and waits up to `grace_seconds` before it is killed; waits for it in any case.
  void stop(double grace_seconds = 5.0);

 private:
  int _pid = -1;
};

}  // namespace drovik::core
