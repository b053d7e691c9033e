#pragma once

#include <string>
#include <vector>

namespace drovik {

// What the command line asks the program to do before anything starts.
struct CommandLine {
  enum class Action { RUN, HELP, VERSION, REFUSE };
  Action action = Action::RUN;
  // With REFUSE: what is wrong, one line without the program name.
  std::string problem;
};

// Checks every argument against the options the game knows and the values they need, and the
// variables DROVIK_API and DROVIK_WINDOW when they are set. "--help" or "-h" anywhere asks for
// the help text, then "--version" for the version; otherwise the first problem refuses the run.
CommandLine read_command_line(const std::vector<std::string>& args);

// "usage: drovik [options]" with one line for every option and environment variable.
std::string help_text();
// "drovik <version>".
std::string version_text();

}  // namespace drovik
