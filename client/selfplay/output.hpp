#pragma once

#include <string>

namespace drovik {

// One progress line of a scripted mode on standard output, flushed at once so a watcher (or a
// run that is cut off) sees every line that was reached.
void print_line(const std::string& line);
// A problem of a scripted mode, on standard error so the progress lines stay exact.
void print_problem(const std::string& line);

}  // namespace drovik
