/*
 * Merges the options of a file and of the command line into one ServerConfig. load_options takes
 * --config out of the arguments, has the file read first and then parses the rest over it. Each
 * line of the file is turned into a "--name=value" argument for parse_options, so both sources
 * share the same checks and messages.
 */
#include "server/app/config_file.hpp"

#include <fstream>

#include "server/app/options.hpp"

namespace drovik::server {

namespace {

// A configuration is a few dozen lines; anything far larger is not one.
constexpr std::size_t MAX_LINE = 4096;
constexpr int MAX_LINES = 10000;

std::string trimmed(const std::string& text) {
  // The carriage return is in the set so that files with Windows line ends read the same.
  const auto first = text.find_first_not_of(" \t\r");
  if (first == std::string::npos) return "";
  const auto last = text.find_last_not_of(" \t\r");
  return text.substr(first, last - first + 1);
}

bool is_option_name(const std::string& name) {
  if (name.empty()) return false;
  for (char c : name) {
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-')) return false;
  }
  return true;
}

// One line's option as a command-line argument: "" for none (blank, comment, a flag set to
// false), or `problem` filled.
std::string argument_of(const std::string& raw, std::string& problem) {
  const std::string line = trimmed(raw);
  if (line.empty() || line.front() == '#') return "";
  // The first "=" divides the line, so a value may contain more of them.
  const auto eq = line.find('=');
  if (eq == std::string::npos) {
    problem = "expected name = value";
    return "";
  }
  const std::string name = trimmed(line.substr(0, eq));
  const std::string value = trimmed(line.substr(eq + 1));
  if (!is_option_name(name)) {
    problem = "not an option name: " + name;
    return "";
  }
  if (name == "config" || name == "help" || name == "version" || name == "audit") {
    problem = name + " is given on the command line only";
    return "";
  }
  // Flags take no value, so true becomes the bare option and false adds nothing, which leaves the
  // setting as it was.
  if (is_flag_option("--" + name)) {
    if (value == "true") return "--" + name;
    if (value != "false") problem = name + " takes true or false";
    return "";
  }
  return "--" + name + "=" + value;
}

std::string read_file_options(const std::string& path, ServerConfig& config) {
  std::ifstream in(path);
  if (!in) return "cannot read the configuration file " + path;
  std::string raw;
  int number = 0;
  while (std::getline(in, raw)) {
    const std::string where = path + ":" + std::to_string(++number) + ": ";
    if (number > MAX_LINES) return where + "too many lines";
    if (raw.size() > MAX_LINE) return where + "the line is too long";
    std::string problem;
    const std::string arg = argument_of(raw, problem);
    if (!problem.empty()) return where + problem;
    if (arg.empty()) continue;
    // Needed for the call alone: argument_of refuses "help", so it stays false.
    bool help = false;
    problem = parse_options({arg}, config, help);
    // parse_options names the whole argument; this cuts "--colour=red" down to "colour", as it
    // stands in the file.
    if (problem.starts_with("unknown option ")) {
      problem = "unknown option " + arg.substr(2, arg.find('=') - 2);
    }
    if (!problem.empty()) return where + problem;
  }
  // getline stops at the end of the file and on a read error alike; bad() tells the error apart.
  if (in.bad()) return "cannot read the configuration file " + path;
  return "";
}

}  // namespace

std::string load_options(const std::vector<std::string>& args, ServerConfig& config, bool& help) {
  std::vector<std::string> rest;
  std::string file;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg != "--config" && !arg.starts_with("--config=")) {
      rest.push_back(arg);
      continue;
    }
    // An empty name is refused below, so a filled one means that --config was seen before.
    if (!file.empty()) return "--config is given twice";
    if (arg == "--config" && i + 1 < args.size()) {
      file = args[++i];
    } else if (arg != "--config") {
      file = arg.substr(std::string("--config=").size());
    }
    if (file.empty()) return "--config needs a file name";
  }
  if (!file.empty()) {
    // A bad file returns here, before the command line is parsed and --help is noticed.
    if (std::string problem = read_file_options(file, config); !problem.empty()) return problem;
  }
  if (std::string problem = parse_options(rest, config, help); !problem.empty()) return problem;
  // Checked once every source is read: either may set either.
  if (config.instance_timeout_ms <= config.heartbeat_ms)
    return "--instance-timeout must be longer than --heartbeat";
  return "";
}

}  // namespace drovik::server
