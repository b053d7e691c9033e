#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/selfplay/run_options.hpp"
#include "platform/core/args.hpp"

namespace drovik {
namespace {

struct OptionCase {
  std::vector<std::string> args;
  int rounds;
  std::string room;
  bool problem;
};

TEST(SelfPlayOptions, ReadsRoundsAndRoomFromTheCommandLine) {
  const std::vector<OptionCase> cases = {
      {{"--autotest"}, 1, "practice", false},
      {{"--autotest", "--rounds=3", "--room=mg-rookie"}, 3, "mg-rookie", false},
      {{"--rounds=0"}, 0, "practice", false},
      {{"--rounds=+2"}, 2, "practice", false},
      // The value ends at a further equals sign.
      {{"--rounds=4=9", "--room=dv-pro=x"}, 4, "dv-pro", false},
      // The last of a repeated option counts.
      {{"--rounds=2", "--room=a", "--rounds=5", "--room=b"}, 5, "b", false},
      // Fewer than none plays none.
      {{"--rounds=-3"}, 0, "practice", false},
      // Unreadable values keep the defaults and say so.
      {{"--rounds=three"}, 1, "practice", true},
      {{"--rounds=2x"}, 1, "practice", true},
      {{"--rounds="}, 1, "practice", true},
      {{"--room="}, 1, "practice", true},
  };
  for (const auto& c : cases) {
    core::ScopedTestArgs args(c.args);
    const SelfPlayOptions options = read_self_play_options();
    const std::string label = c.args.back();
    EXPECT_EQ(options.rounds, c.rounds) << label;
    EXPECT_EQ(options.room, c.room) << label;
    EXPECT_EQ(!options.problem.empty(), c.problem) << label << ": " << options.problem;
  }
}

}  // namespace
}  // namespace drovik
