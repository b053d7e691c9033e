/*
 * Builds the self-play options from the app's arguments. It starts from the struct's defaults and
 * overwrites a field only when its option is given and readable. An unreadable value does not stop
 * the run but leaves a text for the caller to print.
 */
#include "client/selfplay/run_options.hpp"

#include <charconv>

#include "platform/core/args.hpp"

namespace drovik {

// Without an equals sign, find gives npos and substr returns the whole text; "3=x" gives "3".
std::string option_value(const std::string& text) {
  return text.substr(0, text.find('='));
}

std::optional<int> whole_number(const std::string& text) {
  const char* begin = text.data();
  const char* end = begin + text.size();
  if (begin != end && *begin == '+') ++begin;  // from_chars takes only "-"
  int value = 0;
  auto [stop, error] = std::from_chars(begin, end, value);
  // A number too large for int sets error, and "5x" leaves stop short of the end.
  if (error != std::errc() || stop != end || begin == end) return std::nullopt;
  return value;
}

SelfPlayOptions read_self_play_options() {
  SelfPlayOptions options;
  if (auto rounds = core::arg_value("--rounds=")) {
    const std::string value = option_value(*rounds);
    if (auto number = whole_number(value)) {
      // A count of -2 becomes 0, so the play loop ends before its first turn.
      options.rounds = *number < 0 ? 0 : *number;
    } else {
      options.problem = "--rounds= needs a whole number, not \"" + value + "\"; playing " +
                        std::to_string(SelfPlayOptions::DEFAULT_ROUNDS);
    }
  }
  if (auto room = core::arg_value("--room=")) {
    const std::string value = option_value(*room);
    if (!value.empty()) {
      options.room = value;
    } else {
      options.problem =
          std::string("--room= needs a room id; playing at ") + SelfPlayOptions::DEFAULT_ROOM;
    }
  }
  options.host = core::has_arg("--host");
  if (auto join = core::arg_value("--join=")) options.join = option_value(*join);
  return options;
}

}  // namespace drovik
