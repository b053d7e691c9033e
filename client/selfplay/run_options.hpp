#pragma once

#include <optional>
#include <string>

namespace drovik {

// What the self-play run reads from the command line.
struct SelfPlayOptions {
  static constexpr int DEFAULT_ROUNDS = 1;
  static constexpr const char* DEFAULT_ROOM = "practice";

  int rounds = DEFAULT_ROUNDS;
  std::string room = DEFAULT_ROOM;
  // "--host": open a friends' table in the room and start it once a friend sits.
  bool host = false;
  // "--join=CODE": play at the friends' table of this code instead.
  std::string join;
  // Set when an option could not be read; the run goes on with the default.
  std::string problem;
};

// "--rounds=", "--room=", "--host" and "--join=" of the app's arguments (the last of each counts);
// each value is the text after the equals sign up to a further one.
SelfPlayOptions read_self_play_options();

// The value part of an option: the text up to the first "=".
std::string option_value(const std::string& text);
// A whole number (an optional sign and digits, nothing else); nothing otherwise.
std::optional<int> whole_number(const std::string& text);

}  // namespace drovik
