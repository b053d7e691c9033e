/*
 * Checks which driver Main makes for a command line and what starting does to the save store. A
 * harness is built with the arguments, and either it starts Main at once or the test first plants
 * values in the store and then calls start() itself. Planted values show whether a mode wipes the
 * record or keeps it. The checks read the state exactly as start() left it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "client/selfplay/scroll_check.hpp"
#include "client/selfplay/self_play.hpp"
#include "client/services/store.hpp"
#include "platform/json/loose.hpp"
#include "tests/client/support/screen_harness.hpp"

namespace drovik {
namespace {

// Main stays unstarted by default, so a caller can fill the store before start() reads it.
test::HarnessOptions with_args(std::vector<std::string> args, bool start_main = false) {
  test::HarnessOptions options;
  options.args = std::move(args);
  options.start_main = start_main;
  return options;
}

struct ModeCase {
  std::vector<std::string> args;
  const char* driver;
};

// No frame is stepped: a driver begins its run only at the end of the frame it was made in.
TEST(ScriptedModes, MainStartsTheDriverOfTheModeAndOpensNoScreen) {
  const std::vector<ModeCase> cases = {
      {{"--autotest"}, "SelfPlay"},
      {{"--scrolltest"}, "ScrollCheck"},
      {{"--scrolltest", "--autotest", "--rounds=2"}, "SelfPlay"},
  };
  for (const auto& c : cases) {
    test::ScreenHarness h(with_args(c.args, true));
    ASSERT_NE(h.main().driver(), nullptr) << c.driver;
    EXPECT_STREQ(h.main().driver()->kind(), c.driver);
    EXPECT_EQ(h.main().current(), nullptr) << c.driver;
    // Both modes set this flag, the scroll check too, although the key is called autotest.
    EXPECT_TRUE(json::get_flag(store().data, "autotest")) << c.driver;
    EXPECT_EQ(std::filesystem::path(store().path()).filename(), Store::TEST_FILE_NAME) << c.driver;
  }
}

TEST(ScriptedModes, SelfPlayStartsFromAFreshSaveRecord) {
  test::ScreenHarness h(with_args({"--autotest", "--rounds=0"}));
  // These two entries exist only to be wiped: if either survived the start, the comparison with
  // the defaults below would fail.
  store().data["account"] = boost::json::object{{"id", "p1"}, {"token", "t"}};
  store().data["seen_rules"] = true;
  h.main().start();
  auto* driver = dynamic_cast<SelfPlay*>(h.main().driver());
  ASSERT_NE(driver, nullptr);
  EXPECT_EQ(driver->options().rounds, 0);
  EXPECT_EQ(driver->options().room, "practice");
  boost::json::object expected = Store::defaults();
  expected["autotest"] = true;
  // Comparing the whole record catches a leftover or an extra key as well; autotest is the one
  // permitted difference.
  EXPECT_EQ(store().data, expected);
}

TEST(ScriptedModes, ScrollCheckKeepsTheSaveAndGivesARichPlayerQuietly) {
  test::ScreenHarness h(with_args({"--scrolltest"}));
  store().data["seen_rules"] = true;
  int changes = 0;
  core::Lifetime life;
  // Connected before start(), so a signal raised while the coins and profile are filled in would
  // be counted. A count of 0 is the quiet part of the promise.
  store().changed.connect(life.token(), [&] { ++changes; });
  h.main().start();
  ASSERT_NE(dynamic_cast<ScrollCheck*>(h.main().driver()), nullptr);
  EXPECT_TRUE(json::get_flag(store().data, "seen_rules"));
  EXPECT_EQ(store().coins(), 100000000);
  EXPECT_EQ(json::get_text(store().profile(), "name"), "T");
  EXPECT_EQ(json::get_int(store().profile(), "level"), 1);
  EXPECT_EQ(changes, 0);
}

TEST(ScriptedModes, ScrollCheckRoomsAreSevenAffordableThreePlayerRooms) {
  const boost::json::array rooms = ScrollCheck::test_rooms();
  // This must stop the test on a mismatch: the loop runs over the rooms but indexes two arrays of
  // seven, and an eighth room would read past their ends.
  ASSERT_EQ(rooms.size(), 7u);
  const char* ids[] = {"dv-rookie", "dv-pro", "dv-master", "dv-legend", "dv-x", "dv-y", "dv-z"};
  const char* names[] = {"A", "B", "C", "D", "E", "F", "G"};
  for (std::size_t i = 0; i < rooms.size(); ++i) {
    const auto& room = rooms[i].as_object();
    EXPECT_EQ(json::get_text(room, "id"), ids[i]);
    EXPECT_EQ(json::get_text(room, "name"), names[i]);
    EXPECT_EQ(json::get_int(room, "mode"), 3);
    EXPECT_EQ(json::get_int(room, "stake"), 100);
    // With no minimum and a stake of 100, the 100000000 coins set by the scroll check cover each
    // of these rooms.
    EXPECT_EQ(json::get_int(room, "min"), 0);
  }
}

}  // namespace
}  // namespace drovik
