/*
 * Forks the server binary with standard output and error on one pipe, drains the pipe, then reaps
 * the child for its exit status.
 */
#include "tests/server/process/program_dir.hpp"

#include <sys/wait.h>

#include <cstdio>
#include <fstream>

namespace drovik::server::testing {

std::filesystem::path ProgramDir::write(const std::string& name, const std::string& text) const {
  // The temporary stream closes when this statement ends, so the text is written out before the
  // path is returned.
  std::ofstream(_dir / name) << text;
  return _dir / name;
}

ProgramRun run_program(const std::vector<std::string>& args) {
  int pipe_ends[2];
  if (pipe(pipe_ends) != 0) return {};
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(pipe_ends[1], 1);
    dup2(pipe_ends[1], 2);
    close(pipe_ends[0]);
    close(pipe_ends[1]);
    std::vector<std::string> line = {DROVIK_SERVER_BIN};
    line.insert(line.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : line) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(DROVIK_SERVER_BIN, argv.data());
    _exit(127);
  }
  // While the parent held this write end, read would never see the end of the output.
  close(pipe_ends[1]);
  ProgramRun run;
  char chunk[4096];
  for (ssize_t n; (n = read(pipe_ends[0], chunk, sizeof chunk)) > 0;) run.output.append(chunk, n);
  close(pipe_ends[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  // Death by a signal gives -1; a failed execv shows as 127.
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

}  // namespace drovik::server::testing
