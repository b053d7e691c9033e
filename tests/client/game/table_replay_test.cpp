// A stored round shown again on the table screen: the server's replay of a round played from a
// fixed seed, fed to the screen as the More screen opens it. The controls step, play, pause,
// change speed, step back (the screen opened again up to the step before) and leave; no socket
// is opened and nothing is sent.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "client/game/open_hands.hpp"
#include "client/game/replay_bar.hpp"
#include "client/game/result_panel.hpp"
#include "client/game/table_screen.hpp"
#include "client/main.hpp"
#include "client/services/net.hpp"
#include "client/services/service_slot.hpp"
#include "client/services/store.hpp"
#include "client/ui/more_screen.hpp"
#include "platform/gui/button.hpp"
#include "platform/gui/label.hpp"
#include "platform/json/loose.hpp"
#include "server/rules/round_log.hpp"
#include "server/table/round_replay.hpp"
#include "tests/client/game/fake_table_link.hpp"
#include "tests/client/game/table_harness.hpp"
#include "tests/client/support/screen_harness.hpp"
#include "tests/server/support/server_fixture.hpp"

namespace drovik::test {
namespace {

namespace bjson = boost::json;

// A deck that does not load comes back as a null pointer, without a test failure of its own at
// this point.
std::shared_ptr<const rules::Deck> deck() {
  std::ifstream in(server::testing::cards_file());
  std::stringstream text;
  text << in.rdbuf();
  auto loaded = rules::load_deck(text.str());
  return loaded ? *loaded : nullptr;
}

// A practice round from a fixed seed, every seat playing its first legal move, kept as the
// history keeps it and shown again by the server, from seat 0.
bjson::array replay_updates() {
  // The same deck deals the round and is handed to the server's replay below, so card ids mean the
  // same in both.
  auto cards = deck();
  rules::RoundConfig config;
  // The fixed seed, with the fixed choice of moves, gives the same round and the same number of
  // updates on each run, so tests can count on reaching a given step.
  auto dealt = rules::deal_round(cards, config, 2718);
  EXPECT_TRUE(dealt) << dealt.error;
  rules::Round round = *dealt;
  // The log starts from the round as dealt, before apply changes it; the moves are then added in
  // the order played.
  rules::RoundLog log = rules::start_log(round);
  while (!round.over) {
    // The seat is copied before the move, because apply works on the round itself and the log
    // needs the seat that moved, not the one whose turn comes next.
    const int seat = round.turn;
    const auto moves = rules::legal(round, seat);
    // Without this stop, front() would be called on an empty list.
    if (moves.empty()) break;
    EXPECT_TRUE(rules::apply(round, seat, moves.front()).ok());
    log.moves.emplace_back(seat, moves.front());
  }
  bjson::object stored = rules::round_log_json(log);
  // The result is stored beside the log in one object, and both are serialized together as the
  // kept round's log text.
  stored["result"] = rules::result_json(*round.result);
  server::PlayerRound kept;
  kept.round.id = 7;
  kept.round.room = "practice";
  kept.round.ref = "practice-1#3";
  kept.round.rules_version = rules::RULES_VERSION;
  kept.round.seats =
      R"([{"name":"Ari","bot":false},{"name":"Bori","bot":true},{"name":"Chul","bot":true}])";
  kept.round.log = bjson::serialize(stored);
  kept.person = {1, 0, 0};
  server::Reply reply = server::round_replay(kept, cards);
  EXPECT_EQ(reply.status, 200) << bjson::serialize(reply.body);
  return reply.body["updates"].as_array();
}

// The round is played and replayed once, at the first call, and the array then lives until the
// program ends. Expectations that fail while it is made are reported in whichever test asks first.
const bjson::array& updates() {
  static const bjson::array made = replay_updates();
  return made;
}

// Steps count from 1, as on the bar, while the array counts from 0: step 3 reads updates()[2].
// Step 0 is not valid, since the unsigned index would wrap round. The ids keep the server's order,
// and the tests compare them with the screen in that order.
std::vector<int> open_hand(std::size_t step, int seat) {
  std::vector<int> out;
  const auto& open = updates()[step - 1].at("st").at("view").at("open").as_array();
  for (const auto& id : open[static_cast<std::size_t>(seat)].as_array())
    out.push_back(static_cast<int>(id.to_number<int64_t>()));
  return out;
}

// The link must be declared before the net, whose transport is built from it. Each test gets a
// fresh fixture, so the link's counters start anew while the updates are shared.
struct ReplayFixture : ::testing::Test {
  ScreenHarness h;
  std::shared_ptr<FakeLink> link = std::make_shared<FakeLink>();
  ScopedService<Net> net{std::make_unique<Net>(fake_table_transport(link))};

  // The tests step as far as update 4 and play past 3, so a shorter round ends the test here,
  // before its body runs. The account is stored before the table opens, so the screen finds a
  // signed-in player.
  void SetUp() override {
    ASSERT_GT(updates().size(), 4u);
    store().data["account"] = bjson::object{{"id", "p1"}, {"token", "tok"}};
    h.main().go_to("table",
                   bjson::object{{"room", "practice"}, {"replay", {{"updates", updates()}}}});
    h.run_for(0.5);  // past the input guard
  }
  // Looked up anew at each call, because stepping back or opening the table again replaces the
  // screen and a kept reference would point at the old one.
  TableScreen& table() {
    auto* screen = dynamic_cast<TableScreen*>(h.main().current());
    EXPECT_NE(screen, nullptr);
    return *screen;
  }
  ReplayBar& bar() { return *table().replay_bar(); }
  // The rectangle is copied before the tap, as the tap may close the screen that owns the control.
  // The extra frame lets the effect show before the next check.
  void tap(const gui::Control& control) {
    const gui::Rect2 r = control.canvas_rect();
    h.tap(r.position + r.size / 2.0f);
    h.step();
  }
  // Frames until the table's pipeline is idle.
  void settle() {
    // The limit of 600 frames turns a pipeline that never becomes idle into a failed expectation
    // instead of a hang.
    for (int i = 0; i < 600 && table().busy(); ++i) h.step();
  }
  // Read from the snapshot's state and not from the bar, so the caption can be checked against a
  // separate source.
  std::size_t shown_step() {
    return static_cast<std::size_t>(
        json::get_int(json::get_object(table().snapshot().state(), "replay"), "step"));
  }
};

TEST_F(ReplayFixture, OpensAtTheDealWithEveryHandShownAndStepsForward) {
  ASSERT_TRUE(table().replaying());
  settle();
  EXPECT_EQ(shown_step(), 1u);
  EXPECT_EQ(bar().position().text(), "1/" + std::to_string(updates().size()));
  EXPECT_EQ(bar().play_button().text(), "PLAY");
  EXPECT_TRUE(bar().back_button().disabled()) << "nothing before the deal";
  // Seats 1 and 2 are the opponents; their cards on the screen must match the open hands in the
  // update for the same step.
  for (int seat : {1, 2}) EXPECT_EQ(table().open_hands().shown(seat), open_hand(1, seat)) << seat;
  EXPECT_EQ(table().open_hands().shown(1).size(), 7u) << "a three-player hand";

  tap(bar().step_button());
  settle();
  EXPECT_EQ(shown_step(), 2u);
  EXPECT_EQ(bar().position().text(), "2/" + std::to_string(updates().size()));
  EXPECT_FALSE(bar().back_button().disabled());
  for (int seat : {1, 2}) EXPECT_EQ(table().open_hands().shown(seat), open_hand(2, seat)) << seat;
  EXPECT_TRUE(table().legal().empty());
}

TEST_F(ReplayFixture, PlayRunsToTheResultPauseStopsAndTheResultLeavesToTheList) {
  settle();
  tap(bar().play_button());
  EXPECT_EQ(bar().play_button().text(), "PAUSE");
  // Play moves on by itself, so the test only runs frames, at most 1200, until the third step is
  // in the snapshot.
  for (int i = 0; i < 60 * 20 && shown_step() < 3; ++i) h.step();
  ASSERT_GE(shown_step(), 3u);
  tap(bar().play_button());
  EXPECT_EQ(bar().play_button().text(), "PLAY");
  // A step already under way when pause is tapped may still finish, so the step to compare with is
  // read after the table is idle.
  settle();
  const std::size_t paused_at = shown_step();
  h.run_for(5.0);
  EXPECT_EQ(shown_step(), paused_at) << "paused";

  // Two taps go from x1 through x2 to x4.
  tap(bar().speed_button());
  tap(bar().speed_button());
  tap(bar().play_button());
  // Frames of 50 ms: the same steps in fewer frames.
  for (int i = 0; i < 20 * 300 && !bar().play_button().disabled(); ++i) h.step(1, 0.05);
  settle();
  EXPECT_EQ(shown_step(), updates().size());
  EXPECT_EQ(bar().play_button().text(), "PLAY");
  EXPECT_TRUE(bar().step_button().disabled());
  const ResultPanel* panel = table().prompts().result();
  ASSERT_NE(panel, nullptr) << "the stored result";
  h.run_for(1.0);  // the panel's buttons arm
  EXPECT_EQ(TableHarness::button_with(*panel, "READY"), nullptr) << "a replay is not played on";
  const gui::Control* leave = TableHarness::button_with(*panel, "LEAVE");
  ASSERT_NE(leave, nullptr);
  EXPECT_EQ(link->matches, 0) << "not a request, not even for the coins";
  EXPECT_EQ(link->connects, 0) << "no table socket";
  EXPECT_TRUE(link->sent.empty());
  tap(*leave);
  EXPECT_NE(dynamic_cast<MoreScreen*>(h.main().current()), nullptr);
}

TEST_F(ReplayFixture, AFasterSpeedShowsMoreStepsInTheSameTime) {
  settle();
  EXPECT_EQ(bar().speed_button().text(), "x1");
  tap(bar().play_button());
  // Eight seconds at x1 must end short of the last update, or the faster run could not show more
  // steps.
  h.run_for(8.0);
  const std::size_t at_x1 = shown_step();

  // Opening the table this way starts from the deal at x1 again, unlike stepping back, which keeps
  // the speed. Both runs thus begin at the same step, idle.
  h.main().go_to("table",
                 bjson::object{{"room", "practice"}, {"replay", {{"updates", updates()}}}});
  h.run_for(0.5);
  settle();
  for (const char* caption : {"x2", "x4"}) {
    tap(bar().speed_button());
    EXPECT_EQ(bar().speed_button().text(), caption);
  }
  tap(bar().play_button());
  h.run_for(8.0);
  EXPECT_GT(shown_step(), at_x1);
  tap(bar().speed_button());
  EXPECT_EQ(bar().speed_button().text(), "x1") << "round again";
}

TEST_F(ReplayFixture, StepBackShowsTheRoundAgainUpToTheStepBefore) {
  settle();
  // The table opens at step 1, so three steps forward reach step 4.
  for (int i = 0; i < 3; ++i) {
    tap(bar().step_button());
    settle();
  }
  ASSERT_EQ(shown_step(), 4u);
  // Kept only to compare addresses; it must not be dereferenced after the step back, when that
  // screen has been replaced.
  const TableScreen* before = &table();
  // The speed is moved off its default first, so the check below can tell a kept speed from a
  // reset one.
  tap(bar().speed_button());
  tap(bar().back_button());
  h.run_for(0.5);
  settle();
  EXPECT_NE(&table(), before) << "opened again";
  EXPECT_EQ(shown_step(), 3u);
  EXPECT_EQ(bar().position().text(), "3/" + std::to_string(updates().size()));
  EXPECT_EQ(bar().speed_button().text(), "x2") << "the speed stays";
  for (int seat : {1, 2}) EXPECT_EQ(table().open_hands().shown(seat), open_hand(3, seat)) << seat;

  tap(bar().leave_button());
  EXPECT_NE(dynamic_cast<MoreScreen*>(h.main().current()), nullptr);
  EXPECT_EQ(link->connects, 0);
  EXPECT_TRUE(link->sent.empty());
}

// Mid-round, for the eye: every hand open, the replay's controls under the hand.
TEST(ReplayCapture, MidRound) {
  for (const gui::Vec2 window : {gui::Vec2{360.0f, 640.0f}, gui::Vec2{360.0f, 800.0f}}) {
    HarnessOptions options;
    options.window = window;
    ScreenHarness h(options);
    auto link = std::make_shared<FakeLink>();
    ScopedService<Net> net{std::make_unique<Net>(fake_table_transport(link))};
    store().data["account"] = bjson::object{{"id", "p1"}, {"token", "tok"}};
    // "shown" opens the replay partway through: with 41 updates the integer division gives step
    // 20.
    h.main().go_to("table", bjson::object{{"room", "practice"},
                                          {"replay", {{"updates", updates()}}},
                                          {"shown", updates().size() / 2}});
    h.run_for(1.0);
    const std::string name = "table_replay_" + std::to_string(static_cast<int>(window.x)) + "x" +
                             std::to_string(static_cast<int>(window.y)) + ".png";
    // Only the success of the capture is checked; the picture is not compared with another.
    EXPECT_TRUE(h.capture(ScreenHarness::out_path(name))) << name;
  }
}

}  // namespace
}  // namespace drovik::test
