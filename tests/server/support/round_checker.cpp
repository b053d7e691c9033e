/*
 * Writes the messages to a temporary file, one JSON object per line, runs a Python checker on it
 * through the shell and reduces the wait status to an exit code.
 */
#include "tests/server/support/round_checker.hpp"

#include <sys/wait.h>
#include <unistd.h>

#include <boost/json.hpp>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace drovik::server::testing {

int verify_round_log(const std::vector<boost::json::object>& messages) {
  static int logs = 0;
  const auto path =
      std::filesystem::temp_directory_path() /
      ("drovik-table-" + std::to_string(::getpid()) + "-" + std::to_string(++logs) + ".log");
  {
    // The inner scope closes the stream, and so flushes it, before the checker opens the file.
    std::ofstream out(path);
    for (const auto& m : messages) out << boost::json::serialize(m) << "\n";
  }
  const char* source = std::getenv("DROVIK_SOURCE_DIR");
  const std::string command = "python3 " + std::string(source ? source : ".") +
                              "/tools/verify_round.py --quiet " + path.string() + " >/dev/null";
  const int status = std::system(command.c_str());
  std::filesystem::remove(path);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace drovik::server::testing
