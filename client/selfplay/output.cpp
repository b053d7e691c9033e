#include "client/selfplay/output.hpp"

#include <cstdio>

namespace drovik {

void print_line(const std::string& line) {
  std::fputs(line.c_str(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

void print_problem(const std::string& line) {
  std::fprintf(stderr, "drovik: %s\n", line.c_str());
}

}  // namespace drovik
