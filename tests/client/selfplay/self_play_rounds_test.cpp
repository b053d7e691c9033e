// Self-play against a scripted table: how it counts the rounds it was asked to play.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "client/game/table_screen.hpp"
#include "client/selfplay/self_play.hpp"
#include "client/services/net.hpp"
#include "client/services/service_slot.hpp"
#include "platform/app/app.hpp"
#include "tests/client/game/fake_table_link.hpp"
#include "tests/client/support/screen_harness.hpp"

namespace drovik {
namespace {

using boost::json::array;
using boost::json::object;

// The update of a round that has ended: its number, and the coins it moved.
std::string result_of_round(int round) {
  const object st{{"phase", "result"},
                  {"round", round},
                  {"you", 0},
                  {"countdown", 9000},
                  {"result", object{{"winner", 1}, {"score", 3}, {"coins", array{-30, 60, -30}}}}};
  return boost::json::serialize(object{{"t", "update"}, {"st", st}, {"ev", array{}}});
}

// A round can end at its own deal (four cards of a month in one hand). The next update after a
// result is then that round's result, with no other phase between them for the run to see.
TEST(SelfPlayRounds, ARoundThatEndsAtItsDealRightAfterAResultCountsAsTheNextRound) {
  test::HarnessOptions options;
  options.args = {"--autotest", "--rounds=2", "--room=dv-rookie"};
  test::ScreenHarness h(options);
  auto link = std::make_shared<test::FakeLink>();
  ScopedService<Net> net(std::make_unique<Net>(test::fake_table_transport(link)));
  auto* run =
      h.root().add_child(std::make_unique<SelfPlay>(h.main(), ShotFolder(h.data_dir() + "/shots")));

  // The tour of the lobby, then the table.
  for (int second = 0; second < 60 && link->connects == 0; ++second) h.run_for(1.0);
  ASSERT_EQ(link->connects, 1) << "self-play never sat at the table";

  link->inbox.push_back(result_of_round(1));
  h.run_for(5.0);
  ASSERT_EQ(run->rounds_played(), 1);
  link->inbox.push_back(result_of_round(2));
  h.run_for(5.0);
  EXPECT_EQ(run->rounds_played(), 2);
  EXPECT_TRUE(h.app().quitting());
  EXPECT_EQ(h.app().exit_status(), 0);
}

}  // namespace
}  // namespace drovik
