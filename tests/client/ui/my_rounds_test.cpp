// MY ROUNDS on the More screen, against a fake server answering when the test says: the STATS
// panel and the rows from the history, the errors shown as the lobby shows them, and a tap on a
// row that opens the round's replay on the table screen.

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "client/game/table_screen.hpp"
#include "client/main.hpp"
#include "client/ui/balance_chart.hpp"
#include "client/ui/more_screen.hpp"
#include "client/ui/my_rounds.hpp"
#include "client/ui/stats_panel.hpp"
#include "platform/gui/root.hpp"
#include "platform/json/loose.hpp"
#include "tests/client/ui/held_replies.hpp"

namespace drovik::test {
namespace {

using boost::json::array;
using boost::json::object;

// The third balance is the lowest and the last the highest; the checks on the chart's points rest
// on that order.
object stats_reply() {
  return {{"played", {{"three", 12}, {"matgo", 3}, {"practice", 7}}},
          {"won", {{"three", 5}, {"matgo", 1}, {"practice", 4}}},
          {"best", 9000},
          {"streak", 3},
          {"balance", array{3000, 3300, 2900, 4100}}};
}

// Round `id`, newest first: the player at seat 0, the winner at `winner`.
object round_row(int id, int winner, std::int64_t coins, const char* room = "dv-rookie") {
  // Each id adds one minute to the base time, so round 12 is at 16:25 + 12 minutes = 16:37. The
  // player's seat is fixed at 0: a `winner` of 0 is a win, 1 or 2 a loss, and -1 names no seat at
  // all.
  return {{"id", id},
          {"at", 1798647900 + id * 60},  // 2026-12-30 16:25 UTC on
          {"room", room},
          {"room_name", std::string(room) == "practice" ? "Practice" : "Rookie Table"},
          {"seats", array{"Ari", "Bori", "Chul"}},
          {"winner", winner},
          {"seat", 0},
          {"coins", coins}};
}

struct MyRoundsFixture : ::testing::Test {
  FakeNetHarness f;
  MoreScreen* screen = nullptr;

  void SetUp() override {
    // Rows show the time of day in the local zone, so the zone is fixed to make texts such as "Dec
    // 30 16:37" the same on every machine. tzset() makes the C library take up the changed
    // variable.
    setenv("TZ", "UTC", 1);
    tzset();
    // Other tests of this program put stand-ins under "table"; these open the real one.
    register_screen("table", [] { return std::make_unique<TableScreen>(); });
  }
  // Can be called again within one test: each call shows a new screen and points `screen` at it,
  // so pointers taken from the earlier one must not be used any more.
  void open(object args = {}) {
    store_account();
    screen = f.h().show(std::make_unique<MoreScreen>(), std::move(args));
    f.settle();
  }
  // Answers the stats first and the list a frame later, and returns with both replies worked into
  // the screen. A failed ASSERT leaves only this helper, which is why it returns void; the test
  // that called it goes on with the failure recorded.
  void answer(int stats_status, const object& stats, int list_status, const object& list) {
    ASSERT_TRUE(f.server().reply("/api/rounds/stats", stats_status, stats));
    f.h().step();
    ASSERT_TRUE(f.server().reply("/api/rounds", list_status, list));
    f.h().step(2);
  }
  void tap(gui::Control& control) {
    scroll_into_sight(f.h(), control);
    f.h().tap(centre_of(control));
  }
  std::vector<std::string> texts(gui::Control& of) { return label_texts(of); }
};

TEST_F(MyRoundsFixture, StatsAndTheNewestRoundsWithAllOfThemOnRequest) {
  open();
  ASSERT_NE(screen->rounds(), nullptr);
  EXPECT_NE(shown_label(*screen, "Loading..."), nullptr);
  array rounds;
  // Ids fall from 12 to 1, newest first. The player wins when the id divides by 3: round 12 has
  // winner 0 and +400, round 11 has winner 2, Chul, and -200.
  for (int id = 12; id >= 1; --id)
    rounds.push_back(round_row(id, id % 3, id % 3 == 0 ? 400 : -200));
  answer(200, stats_reply(), 200, {{"rounds", rounds}});
  EXPECT_EQ(shown_label(*screen, "Loading..."), nullptr);

  StatsPanel* stats = screen->rounds()->stats();
  ASSERT_NE(stats, nullptr);
  const std::vector<std::string> shown = texts(*stats);
  // Looks for each text anywhere in the panel, without regard to order. The 4 in the chart's
  // heading is the number of balances in the reply.
  for (const char* expected : {"STATS", "DROVIK 3P", "MATGO", "PRACTICE", "12", "5", "3", "7",
                               "+9,000", "3 WINS", "BALANCE, LAST 4 ROUNDS"}) {
    EXPECT_NE(std::find(shown.begin(), shown.end(), expected), shown.end()) << expected;
  }
  const auto points = stats->chart().points();
  // Must hold before the points are indexed. Canvas y grows downwards, so in the checks below a
  // lower balance has the larger y.
  ASSERT_EQ(points.size(), 4u);
  EXPECT_LT(points[0].x, points[3].x);
  EXPECT_GT(points[2].y, points[0].y) << "2,900 lowest, drawn lowest";
  EXPECT_LT(points[3].y, points[1].y) << "4,100 highest, drawn highest";

  // Only the first rows are built at the start, though the reply held 12; the button further down
  // brings the others.
  ASSERT_EQ(screen->rounds()->rows().size(), static_cast<std::size_t>(MyRounds::FIRST_ROWS));
  const std::vector<std::string> newest = texts(*screen->rounds()->rows()[0]);
  // The whole list is compared, which fixes the order of a row's labels: room, time, three seats,
  // result, coins. The player's own seat reads "YOU" in place of "Ari". The indexes 5 and 6 used
  // for the lost round rely on this order.
  EXPECT_EQ(newest, (std::vector<std::string>{"Rookie Table", "Dec 30 16:37", "YOU", "Bori", "Chul",
                                              "WON", "+400"}));
  const std::vector<std::string> lost = texts(*screen->rounds()->rows()[1]);
  EXPECT_EQ(lost[5], "LOST");
  EXPECT_EQ(lost[6], "-200");
  // The winner's name in gold.
  EXPECT_EQ(label_with(*screen->rounds()->rows()[1], "Chul")->get_color("font_color"),
            UiTheme::GOLD);

  gui::Button* all = shown_button(*screen, "SHOW ALL 12");
  ASSERT_NE(all, nullptr);
  tap(*all);
  f.h().step();
  EXPECT_EQ(screen->rounds()->rows().size(), 12u);
  EXPECT_EQ(shown_button(*screen, "SHOW ALL 12"), nullptr);
}

TEST_F(MyRoundsFixture, FailuresAndAnEmptyHistoryShowAsLinesInTheList) {
  // One pair of replies and the line expected from it. A status of 0 stands for no reply from the
  // server.
  struct Case {
    int stats_status;
    int list_status;
    object list;
    std::string line;
    gui::Color colour;
  };
  // First the stats fail while the list succeeds, then the other way round, and last both succeed
  // with no rounds. The first case shows that a failed stats request takes the place of the
  // empty-history line.
  const std::vector<Case> cases = {
      {0,
       200,
       {{"rounds", array{}}},
       "Can't reach the server. Check your connection.",
       UiTheme::BAD},
      {200,
       500,
       {{"error", "The server had a problem. Please try again."}},
       "The server had a problem. Please try again.",
       UiTheme::BAD},
      {200, 200, {{"rounds", array{}}}, MyRounds::EMPTY_TEXT, UiTheme::MUTED},
  };
  for (const Case& c : cases) {
    open();
    answer(c.stats_status, stats_reply(), c.list_status, c.list);
    gui::Label* line = shown_label(*screen, c.line);
    ASSERT_NE(line, nullptr) << c.line;
    EXPECT_EQ(line->get_color("font_color"), c.colour) << c.line;
    EXPECT_TRUE(screen->rounds()->rows().empty());
    // The sections after it are still there, below it.
    EXPECT_GT(shown_label(*screen, "HELP")->canvas_rect().position.y,
              line->canvas_rect().position.y);
  }
}

TEST_F(MyRoundsFixture, ARowOpensItsReplayOnTheTableScreenAndARefusalIsAToast) {
  open();
  // Rows keep the order of the reply, so row 0 is round 41 and row 1 is round 40.
  answer(200, stats_reply(), 200,
         {{"rounds", array{round_row(41, 0, 0, "practice"), round_row(40, 1, -100)}}});
  ASSERT_EQ(screen->rounds()->rows().size(), 2u);

  tap(*screen->rounds()->rows()[1]);
  ASSERT_TRUE(f.server().reply("/api/rounds/40/replay", 404,
                               {{"error", "That round is not in your history."}}));
  f.h().step();
  gui::Label* refused = shown_label(*screen, "That round is not in your history.");
  ASSERT_NE(refused, nullptr);
  EXPECT_EQ(refused->get_color("font_color"), UiTheme::BAD);
  // Comparing with the same pointer shows that the refusal left the screen in place and did not
  // open a new More screen, so its rows can be tapped again.
  EXPECT_EQ(dynamic_cast<MoreScreen*>(f.h().main().current()), screen);

  tap(*screen->rounds()->rows()[0]);
  // The smallest state used for a replay here: three named seats and a single step.
  object st{{"you", 0},
            {"phase", "playing"},
            {"round", 1},
            {"seats", array{object{{"name", "Ari"}}, object{{"name", "Bori"}, {"bot", true}},
                            object{{"name", "Chul"}, {"bot", true}}}},
            {"replay", {{"step", 1}, {"steps", 1}}}};
  ASSERT_TRUE(f.server().reply(
      "/api/rounds/41/replay", 200,
      {{"id", 41}, {"updates", array{object{{"t", "update"}, {"st", st}, {"ev", array{}}}}}}));
  // The reply resumes the row's request on a coming frame; the table opens then.
  for (int frame = 0; frame < 60 && !dynamic_cast<TableScreen*>(f.h().main().current()); ++frame)
    f.h().step();
  Screen* current = f.h().main().current();
  auto* table = dynamic_cast<TableScreen*>(current);
  ASSERT_NE(table, nullptr) << (current ? current->kind() : "no screen");
  EXPECT_TRUE(table->replaying());
  // The reply carries no room, so "practice" can only have come from the tapped row.
  EXPECT_EQ(table->room(), "practice");
  EXPECT_EQ(f.server().count("/api/match"), 0) << "no seat asked for";
}

TEST_F(MyRoundsFixture, BackFromAReplayTheListIsInSight) {
  // The argument alone must bring the section into view; the test does no scrolling of its own.
  object args{{"rounds", true}};
  open(std::move(args));
  answer(200, stats_reply(), 200, {{"rounds", array{round_row(3, 0, 50)}}});
  f.h().step();
  ASSERT_EQ(screen->rounds()->rows().size(), 1u);
  const gui::Rect2 list = first_of_kind(*screen, "TouchScroll")->canvas_rect();
  // The casts give the heading and the first row one common pointer type, which the braced list
  // needs. Both must lie wholly inside the visible part of the list.
  for (const gui::Control* part : {static_cast<gui::Control*>(shown_label(*screen, "MY ROUNDS")),
                                   static_cast<gui::Control*>(screen->rounds()->rows()[0])}) {
    const gui::Rect2 at = part->canvas_rect();
    EXPECT_GE(at.position.y, list.position.y);
    EXPECT_LE(at.position.y + at.size.y, list.position.y + list.size.y);
  }
}

// For the eye: the section scrolled into sight, with its stats and a few rounds.
TEST(MyRoundsCapture, StatsAndRounds) {
  // Set here again because this test does not use the fixture and its SetUp.
  setenv("TZ", "UTC", 1);
  tzset();
  for (const float height : {640.0f, 800.0f}) {
    FakeNetHarness f(window_of(height));
    store_account();
    f.h().show(std::make_unique<MoreScreen>(), object{{"rounds", true}});
    f.settle();
    object stats = stats_reply();
    array balance;
    // The remainder makes the line zigzag while the last term lets it climb: the first four
    // balances are 3000, 3520, 4040 and 3240.
    for (int i = 0; i < 50; ++i) balance.push_back(3000 + (i * 37 % 11) * 120 + i * 40);
    stats["balance"] = balance;
    ASSERT_TRUE(f.server().reply("/api/rounds/stats", 200, stats));
    f.h().step();
    // Mixes wins, losses and a practice round that no seat won, so the picture holds each kind of
    // row.
    array rounds{round_row(9, 0, 1200), round_row(8, 1, -300), round_row(7, -1, 0, "practice"),
                 round_row(6, 2, -450), round_row(5, 0, 800)};
    ASSERT_TRUE(f.server().reply("/api/rounds", 200, {{"rounds", rounds}}));
    f.h().run_for(0.5);
    const std::string name = "more_rounds_360x" + std::to_string(static_cast<int>(height)) + ".png";
    EXPECT_TRUE(f.h().capture(ScreenHarness::out_path(name))) << name;
  }
}

}  // namespace
}  // namespace drovik::test
