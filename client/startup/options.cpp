/*
 * Decides, before anything starts, whether the program runs, prints help or its version, or
 * refuses. Requests for help and version are looked for first; then each argument is split at its
 * first "=", looked up in a table and passed to that row's value check, and two environment
 * variables go through the same checks. The first problem found ends the reading. Values are only
 * judged here, not kept: the result holds an action and a problem text. The same table also
 * produces the help text, so a new row shows up in both.
 */
#include "client/startup/options.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <optional>
#include <string_view>

#include "client/selfplay/run_options.hpp"
#include "client/services/invite_code.hpp"
#include "platform/app/app.hpp"
#include "platform/core/args.hpp"
#include "platform/core/platform_info.hpp"
#include "platform/net/url.hpp"

namespace drovik {
namespace {

// A problem with a value, or "" when it is fine.
using ValueCheck = std::string (*)(const std::string& value);

// A row with a value name must also have a check, because check_argument() calls it without
// testing for null. Flags leave both empty.
struct Option {
  std::string_view name;   // "--api" or "--autotest"
  std::string_view value;  // what follows "=", or "" for a flag
  std::string_view help;
  ValueCheck check;
};

std::string check_address(const std::string& value) {
  const auto url = net::parse_url(value);
  if (!url || (url->scheme != "http" && url->scheme != "https")) {
    return "needs an http:// or https:// address, not \"" + value + "\"";
  }
  return "";
}

std::string check_window(const std::string& value) {
  if (app::parse_window_size(value)) return "";
  return "needs a size in pixels such as 720x1280, not \"" + value + "\"";
}

std::string check_notch(const std::string& value) {
  // Read up to a further "=" like every value here; it must begin with a number, not below 0.
  const std::string number = option_value(value);
  // Positions past the end count as no digit, so a lone "." can be probed one further. The cast is
  // needed because std::isdigit is undefined for negative char values.
  const auto digit_at = [&](std::size_t k) {
    return k < number.size() && std::isdigit(static_cast<unsigned char>(number[k])) != 0;
  };
  // One leading "+" is skipped. "44", "+44" and ".5" pass; "-5" fails because "-" is neither a
  // digit nor a point, and an empty value fails too.
  const std::size_t i = number.starts_with('+') ? 1 : 0;
  if (digit_at(i) || (i < number.size() && number[i] == '.' && digit_at(i + 1))) return "";
  return "needs a height in canvas units such as 44, not \"" + value + "\"";
}

std::string check_rounds(const std::string& value) {
  if (whole_number(option_value(value))) return "";
  // Quotes the value as typed, although the check reads it only up to a further "=".
  return "needs a whole number, not \"" + value + "\"";
}

std::string check_join(const std::string& value) {
  const InviteCheck check = check_invite_code(option_value(value));
  if (check.problem.empty()) return "";
  // The reason comes from the invite code check itself, so the wording of a bad code is decided
  // there.
  return "needs the code of a friends' table: " + check.problem;
}

std::string check_room(const std::string& value) {
  // Tests for an empty id only; whether such a room exists is not decided here.
  if (!option_value(value).empty()) return "";
  return "needs a room id such as practice or dv-rookie";
}

// The help text lists the rows in this order. "-h" has no row of its own, since
// read_command_line() handles it before the table is consulted.
constexpr std::array OPTIONS = {
    Option{"--api", "URL",
           "the game server's address (default: http://127.0.0.1:8787 when a server answers "
           "there, else the game's own drovik-server, started beside it)",
           check_address},
    Option{"--window", "WxH",
           "the window's size in pixels (default: the largest whole multiple of 360x640 that fits "
           "the screen)",
           check_window},
    Option{"--no-system-fonts", "",
           "draw text with the game's own fonts only, without falling back to the system's",
           nullptr},
    Option{"--fake-notch", "N",
           "lay the screens out as on a phone with an N-unit notch and a gesture bar", check_notch},
    Option{"--autotest", "",
           "play by itself: make a fresh account, visit every screen, play rounds, save "
           "screenshots and quit (exit status 1 when a check fails)",
           nullptr},
    Option{"--rounds", "N", "with --autotest: the number of rounds to play (1)", check_rounds},
    Option{"--room", "ID", "with --autotest: the room to play in (practice)", check_room},
    Option{"--join", "CODE",
           "sit at the friends' table of this invite code (after making an account when there "
           "is none); with --autotest: play there",
           check_join},
    Option{"--host", "",
           "with --autotest: open a table for friends in the room, print its code "
           "(\"INVITE <code>\") and start it once a friend sits",
           nullptr},
    Option{"--scrolltest", "",
           "check the scrolling of the lists and quit (exit status 1 when a check fails)", nullptr},
    Option{"--exit-after-first-frame", "",
           "draw the first screen, print the steady clock's reading at that moment (in "
           "nanoseconds) and quit: for timing the start-up",
           nullptr},
    Option{"--help", "", "show this help and quit (also -h)", nullptr},
    Option{"--version", "", "show the version and quit", nullptr},
};

// Used for the help text alone. The name is text to display, not a key to look up, so one row can
// cover two variables.
struct Variable {
  std::string_view name;
  std::string_view help;
};

constexpr std::array VARIABLES = {
    Variable{"DROVIK_API", "the game server's address, as --api= (which wins)"},
    Variable{"DROVIK_WINDOW", "the window's size, as --window= (which wins)"},
    Variable{"DROVIK_RESOURCES", "the folder of the game's data/ and assets/"},
    Variable{"DROVIK_DATA_DIR",
             "the folder of the save file and of an installed game's screenshots (default: "
             "$XDG_DATA_HOME/drovik, else ~/.local/share/drovik)"},
    Variable{"XDG_DATA_HOME", "where the per-user data folder lies when DROVIK_DATA_DIR is unset"},
    Variable{"DISPLAY, WAYLAND_DISPLAY",
             "the display; with neither set the game runs headless (for --autotest and "
             "--scrolltest)"},
};

// The pointer leads into the constant table and stays valid for the whole run; null means an
// unknown name.
const Option* find_option(std::string_view name) {
  for (const Option& option : OPTIONS) {
    if (option.name == name) return &option;
  }
  return nullptr;
}

// The problem with one argument, or "".
std::string check_argument(const std::string& arg) {
  // Only the first "=" splits: "--room=a=b" gives the name "--room" and the value "a=b". Without
  // one, npos makes substr() take the whole argument as the name.
  const std::size_t equals = arg.find('=');
  const std::string name = arg.substr(0, equals);
  const Option* option = find_option(name);
  if (option == nullptr || !arg.starts_with("--")) return "unknown option \"" + arg + "\"";
  const bool has_value = equals != std::string::npos;
  if (option->value.empty()) {
    // Also reached by "--help=x", which the exact comparison in read_command_line() does not take
    // for a request for help.
    if (has_value) return name + " takes no value";
    return "";
  }
  // "--rounds" alone yields "--rounds=N needs a value", while "--rounds=" goes on to the check
  // with an empty value.
  if (!has_value) return name + "=" + std::string(option->value) + " needs a value";
  const std::string problem = option->check(arg.substr(equals + 1));
  return problem.empty() ? "" : name + "= " + problem;
}

std::string check_variable(const char* name, ValueCheck check) {
  const std::optional<std::string> value = core::env(name);
  // A variable set to nothing counts as unset and raises no problem.
  if (!value || value->empty()) return "";
  const std::string problem = check(*value);
  return problem.empty() ? "" : std::string(name) + " " + problem;
}

}  // namespace

CommandLine read_command_line(const std::vector<std::string>& args) {
  CommandLine line;
  const auto has = [&](std::string_view a) {
    return std::find(args.begin(), args.end(), a) != args.end();
  };
  // Comes before the checks so that help can still be had beside a faulty argument: "--bogus
  // --help" shows the help.
  if (has("--help") || has("-h")) {
    line.action = CommandLine::Action::HELP;
    return line;
  }
  if (has("--version")) {
    line.action = CommandLine::Action::VERSION;
    return line;
  }
  // The list must not contain the program's name, which would be refused as an unknown option.
  for (const std::string& arg : args) {
    if (std::string problem = check_argument(arg); !problem.empty()) {
      line.action = CommandLine::Action::REFUSE;
      line.problem = problem;
      return line;
    }
  }
  // Both variables are checked even when the matching option is given, so a bad DROVIK_API refuses
  // the run despite a good "--api=". If both are bad, DROVIK_API is the one reported.
  for (std::string problem : {check_variable("DROVIK_API", check_address),
                              check_variable("DROVIK_WINDOW", check_window)}) {
    if (problem.empty()) continue;
    line.action = CommandLine::Action::REFUSE;
    line.problem = problem;
    return line;
  }
  return line;
}

std::string help_text() {
  constexpr std::size_t COLUMN = 26;
  const auto row = [&](std::string head, std::string_view help) {
    head = "  " + head;
    // The column counts the two-space indent: "--window=WxH" makes 14 characters and gets 12
    // spaces. "--exit-after-first-frame" reaches 26 exactly, so it takes the two-space branch and
    // its help starts slightly further right; the comparison also keeps the unsigned subtraction
    // from wrapping.
    head += head.size() < COLUMN ? std::string(COLUMN - head.size(), ' ') : "  ";
    return head + std::string(help) + "\n";
  };
  std::string text =
      "usage: drovik [options]\n"
      "Drovik, the flower-card game with the hwatu deck: DROVIK 3P, Matgo and practice "
      "tables.\n\nOptions:\n";
  for (const Option& option : OPTIONS) {
    std::string head(option.name);
    if (!option.value.empty()) head += "=" + std::string(option.value);
    text += row(head, option.help);
  }
  text += "\nEnvironment:\n";
  for (const Variable& variable : VARIABLES) text += row(std::string(variable.name), variable.help);
  return text;
}

std::string version_text() {
  return "drovik " + core::app_version() + "\n";
}

}  // namespace drovik
