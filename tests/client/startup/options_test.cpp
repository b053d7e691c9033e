/*
 * Checks how read_command_line turns arguments and environment variables into an action and, for a
 * refusal, a problem text. The refusal texts are compared whole, so a change of wording in the
 * parser has to be made here as well. One test sets process-wide variables and must remove them
 * again, because other tests here expect an empty command line or good options to run.
 */
#include "client/startup/options.hpp"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>
#include <vector>

namespace drovik {
namespace {

using Action = CommandLine::Action;

TEST(CommandLine, KnownOptionsWithGoodValuesRun) {
  const std::vector<std::vector<std::string>> runs = {
      {},
      {"--autotest", "--rounds=2", "--room=dv-rookie"},
      {"--rounds=-1"},                        // fewer than none plays none
      {"--rounds=3=x", "--room=practice=x"},  // the value ends at a further "="
      {"--scrolltest", "--window=1000x700"},
      {"--api=http://127.0.0.1:8787", "--api=https://drovik.example/"},
      {"--fake-notch=44", "--fake-notch=12.5=x", "--fake-notch=.5", "--fake-notch=0"},
      {"--no-system-fonts"},
      {"--join=acd-efg"},  // as a friend reads it out
      {"--autotest", "--host", "--room=dv-rookie"},
      {"--autotest", "--join=KMNPQR"},
  };
  for (const auto& args : runs) {
    const CommandLine line = read_command_line(args);
    // An empty list has no args[0] to print, hence the guard in the failure message.
    EXPECT_EQ(line.action, Action::RUN) << (args.empty() ? "" : args[0]) << ": " << line.problem;
  }
}

// The ranking is help, then version, then errors, whatever the order of the arguments: "--version
// --help" gives help, and "--rounds=x --version" gives the version despite the malformed number.
TEST(CommandLine, HelpAndVersionWinOverEverythingElse) {
  EXPECT_EQ(read_command_line({"--help"}).action, Action::HELP);
  EXPECT_EQ(read_command_line({"--bogus", "-h"}).action, Action::HELP);
  EXPECT_EQ(read_command_line({"--version", "--help"}).action, Action::HELP);
  EXPECT_EQ(read_command_line({"--rounds=x", "--version"}).action, Action::VERSION);
}

// A missing "=" and an empty value are different mistakes: "--rounds" is told that it needs a
// value, while "--rounds=" is told that \"\" is not a whole number. Good options do not excuse a
// bad one, as the case ending in "--bogus" shows.
TEST(CommandLine, UnknownOrMalformedOptionsAreRefusedWithTheReason) {
  struct Case {
    std::vector<std::string> args;
    std::string problem;
  };
  const Case cases[] = {
      {{"--bogus"}, "unknown option \"--bogus\""},
      {{"play"}, "unknown option \"play\""},
      {{"-x"}, "unknown option \"-x\""},
      {{"--autotest=yes"}, "--autotest takes no value"},
      {{"--rounds"}, "--rounds=N needs a value"},
      {{"--rounds=abc"}, "--rounds= needs a whole number, not \"abc\""},
      {{"--rounds="}, "--rounds= needs a whole number, not \"\""},
      {{"--room="}, "--room= needs a room id such as practice or dv-rookie"},
      {{"--window=big"}, "--window= needs a size in pixels such as 720x1280, not \"big\""},
      {{"--api=localhost"}, "--api= needs an http:// or https:// address, not \"localhost\""},
      {{"--api=ws://127.0.0.1:1"},
       "--api= needs an http:// or https:// address, not \"ws://127.0.0.1:1\""},
      {{"--fake-notch=abc"},
       "--fake-notch= needs a height in canvas units such as 44, not \"abc\""},
      {{"--fake-notch=-3"}, "--fake-notch= needs a height in canvas units such as 44, not \"-3\""},
      {{"--autotest", "--rounds=2", "--bogus"}, "unknown option \"--bogus\""},
      {{"--join=ACDEF0"},
       "--join= needs the code of a friends' table: Codes never use 0: it looks like another "
       "character. Check the code with your friend."},
      {{"--join="},
       "--join= needs the code of a friends' table: Enter the code of your friend's "
       "table."},
      {{"--host=yes"}, "--host takes no value"},
  };
  for (const Case& c : cases) {
    const CommandLine line = read_command_line(c.args);
    // back() needs at least one argument in every case. It also names the offending one, which
    // stands last in the longer case.
    EXPECT_EQ(line.action, Action::REFUSE) << c.args.back();
    EXPECT_EQ(line.problem, c.problem) << c.args.back();
  }
}

TEST(CommandLine, BadVariablesAreRefusedToo) {
  setenv("DROVIK_API", "not an address", 1);
  // The wording matches that of the option, with the variable's name in place of "--api=".
  EXPECT_EQ(read_command_line({}).problem,
            "DROVIK_API needs an http:// or https:// address, not \"not an address\"");
  EXPECT_EQ(read_command_line({"--api=http://127.0.0.1:8787"}).action, Action::REFUSE)
      << "a bad variable is a mistake even when an option overrides it";
  setenv("DROVIK_API", "", 1);  // empty counts as unset
  // The text has the right WxH shape, but a width of 0 is refused like any other bad size.
  setenv("DROVIK_WINDOW", "0x640", 1);
  EXPECT_EQ(read_command_line({}).problem,
            "DROVIK_WINDOW needs a size in pixels such as 720x1280, not \"0x640\"");
  // Both variables must go before the last check, and before any other test in this process reads
  // the environment.
  unsetenv("DROVIK_WINDOW");
  unsetenv("DROVIK_API");
  EXPECT_EQ(read_command_line({}).action, Action::RUN);
}

TEST(CommandLine, HelpListsEveryOptionAndVariable) {
  const std::string help = help_text();
  // Including the line break pins the whole first line, not just its beginning.
  EXPECT_TRUE(help.starts_with("usage: drovik [options]\n"));
  // The list is kept by hand, so a new option or variable is only checked once its word is added
  // here.
  for (const char* word :
       {"--api=URL", "--window=WxH", "--no-system-fonts", "--fake-notch=N", "--autotest",
        "--rounds=N", "--room=ID", "--scrolltest", "--exit-after-first-frame", "--help",
        "--version", "DROVIK_API", "DROVIK_WINDOW", "DROVIK_RESOURCES", "DROVIK_DATA_DIR",
        "XDG_DATA_HOME", "DISPLAY"}) {
    EXPECT_NE(help.find(word), std::string::npos) << word;
  }
  // Only the prefix is compared, so a new version number does not break the test.
  EXPECT_TRUE(version_text().starts_with("drovik "));
}

}  // namespace
}  // namespace drovik
