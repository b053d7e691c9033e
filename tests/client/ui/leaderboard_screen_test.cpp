/*
 * Drives RankScreen through a harness that keeps the screen's requests waiting until the test
 * answers them, then reads back the labels, colours and boxes it drew. The usual round is to show
 * the screen or tap a tab, check which board path is waiting, hand over a reply and run one frame
 * so that it is drawn. RankFixture holds the harness and screen for the interactive tests; the
 * text table needs neither, and the captures build a harness for each window size.
 */
#include <gtest/gtest.h>

#include "client/ui/leaderboard_screen.hpp"
#include "platform/gui/panel.hpp"
#include "platform/gui/texture_rect.hpp"
#include "tests/client/ui/held_replies.hpp"

namespace drovik::test {
namespace {

const char* const WEEKLY_PATH = "/api/leaderboard?board=weekly";
const char* const COINS_PATH = "/api/leaderboard?board=coins";

// Avatar 3 and level 7 are fixed fillers; a test that cares about them edits the built reply, as
// the weekly board test does.
boost::json::object row(const char* name, std::int64_t score, bool me = false) {
  return {{"name", name}, {"avatar", 3}, {"level", 7}, {"score", score}, {"me", me}};
}

boost::json::object board(boost::json::array rows) {
  return {{"rows", std::move(rows)}};
}

// Finds the row through its name label, so the name must be shown on the screen and its label must
// sit directly inside the row's Panel; the cast does not check that.
gui::StyleBox row_box(gui::Control& screen, const std::string& name) {
  return static_cast<gui::Panel*>(shown_label(screen, name)->parent())->get_style("panel");
}

struct RankFixture : ::testing::Test {
  FakeNetHarness f;
  RankScreen* screen = nullptr;

  void SetUp() override {
    // The account is stored first, so it is already there when showing the screen sends the weekly
    // request.
    store_account();
    screen = f.h().show(std::make_unique<RankScreen>());
    f.settle();
  }
  void tap(const std::string& caption) { f.h().tap(centre_of(*shown_button(*screen, caption))); }
  bool listed(const std::string& text) { return shown_label(screen->list(), text) != nullptr; }
};

TEST(RankScreen, OwnLineText) {
  struct Case {
    const char* board;
    std::int64_t score;
    const char* text;
  };
  // A plus sign appears only for a weekly score above zero: 1500 reads +1,500 on the weekly board
  // but 1,500 on the coins board. Zero stays bare and a loss carries its own minus.
  const Case cases[] = {
      {RankScreen::WEEKLY, 1500, "YOU: #4   +1,500"},
      {RankScreen::WEEKLY, 0, "YOU: #4   0"},
      {RankScreen::WEEKLY, -2500, "YOU: #4   -2,500"},
      {RankScreen::COINS, 1500, "YOU: #4   1,500"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RankScreen::mine_text(c.board, 4, c.score), c.text) << c.board << " " << c.score;
  }
}

TEST_F(RankFixture, OpensOnTheWeeklyBoardAndDrawsItsRows) {
  // Showing the screen sends this request without a tap, and the list holds the loading line until
  // it is answered.
  ASSERT_EQ(f.server().waiting(WEEKLY_PATH).size(), 1u);
  EXPECT_TRUE(listed("Loading..."));
  EXPECT_EQ(shown_button(*screen, "THIS WEEK")->get_style("normal").bg, UiTheme::ACCENT);
  EXPECT_EQ(shown_button(*screen, "RICHEST")->get_style("normal").bg, UiTheme::PANEL_HI);
  EXPECT_NE(first_of_kind(*screen, "NavButton"), nullptr);

  boost::json::object reply = board(
      {row("Ann", 90000), row("Bo", 5000), row("Cy", 1200), row("Di", 800, true), row("Ed", 10)});
  // Two rows are bent away from the fillers to reach the fallbacks: Ann gets an avatar number of
  // 13 and Ed loses his level.
  reply["rows"].as_array()[0].as_object()["avatar"] = 13;
  reply["rows"].as_array()[4].as_object().erase("level");
  // The 1500 here differs from the 800 in Di's row, so the own line checked at the end can only
  // have come from this record.
  reply["mine"] = {{"rank", 4}, {"score", 1500}};
  ASSERT_TRUE(f.server().reply(WEEKLY_PATH, 200, reply));
  f.h().step();

  EXPECT_FALSE(listed("Loading..."));
  const gui::Color podium[] = {UiTheme::GOLD, RankScreen::SILVER, RankScreen::BRONZE, UiTheme::INK,
                               UiTheme::INK};
  const char* names[] = {"Ann", "Bo", "Cy", "Di", "Ed"};
  for (int i = 0; i < 5; ++i) {
    gui::Control& entry = *shown_label(screen->list(), names[i])->parent();
    const gui::StyleBox box = row_box(*screen, names[i]);
    EXPECT_EQ(box.border, podium[i]) << names[i];
    // Index 3 is Di, the row sent with "me" set. The background marks the player's own row, while
    // the border depends on the place alone.
    EXPECT_EQ(box.bg, i == 3 ? UiTheme::PANEL_HI : UiTheme::PANEL) << names[i];
    gui::Label* number = shown_label(entry, std::to_string(i + 1));
    ASSERT_NE(number, nullptr) << names[i];
    EXPECT_EQ(number->get_color("font_color"), i < 3 ? podium[i] : UiTheme::MUTED) << names[i];
  }
  EXPECT_NE(shown_label(screen->list(), "90.0K"), nullptr);
  EXPECT_NE(shown_label(screen->list(), "LV1"), nullptr) << "a missing level reads 1";
  auto* first_avatar = static_cast<gui::TextureRect*>(
      first_of_kind(*shown_label(screen->list(), "Ann")->parent(), "TextureRect"));
  EXPECT_EQ(first_avatar->texture(), Screen::icon("avatar_1")) << "avatar 13 shows avatar 1";
  EXPECT_EQ(screen->own_line().text(), "YOU: #4   +1,500");
  EXPECT_EQ(screen->own_line().get_color("font_color"), UiTheme::GOLD);
}

// The opening weekly request stays unanswered while the test switches away and back, so two weekly
// requests and one coins request are pending together. What counts is the board selected when a
// reply arrives: the coins reply is dropped, yet the first weekly one still draws although tabs
// were changed after it was sent.
TEST_F(RankFixture, AReplyForABoardNoLongerSelectedIsDropped) {
  tap("RICHEST");
  f.settle();
  tap("THIS WEEK");
  EXPECT_EQ(f.server().waiting(WEEKLY_PATH).size(), 2u);
  ASSERT_EQ(f.server().waiting(COINS_PATH).size(), 1u);
  EXPECT_EQ(shown_button(*screen, "THIS WEEK")->get_style("normal").bg, UiTheme::ACCENT);

  boost::json::object rich = board({row("Rich", 9000000)});
  // This record would put a text in the own line if the reply were applied, so the empty line
  // below shows that it was dropped along with the rows.
  rich["mine"] = {{"rank", 9}, {"score", 400}};
  ASSERT_TRUE(f.server().reply(COINS_PATH, 200, rich));
  f.h().step();
  EXPECT_TRUE(listed("Loading...")) << "the richest reply touches nothing";
  EXPECT_EQ(screen->own_line().text(), "");

  // Both weekly requests draw, the later reply last.
  ASSERT_TRUE(f.server().reply(WEEKLY_PATH, 200, board({row("Early", 10)})));
  f.h().step();
  EXPECT_TRUE(listed("Early"));
  ASSERT_TRUE(f.server().reply(WEEKLY_PATH, 200, board({row("Late", 20)})));
  f.h().step();
  EXPECT_TRUE(listed("Late"));
  EXPECT_FALSE(listed("Early"));
  EXPECT_FALSE(listed("Rich"));
}

// The rows and the own line are handled separately. An empty weekly list still sets the line from
// its "mine" record, and a coins reply with neither key shows the empty text but leaves the weekly
// line in place.
TEST_F(RankFixture, EmptyBoardsAndTheOwnLineWithoutMine) {
  boost::json::object weekly = board({});
  weekly["mine"] = {{"rank", 2}, {"score", 1500}};
  ASSERT_TRUE(f.server().reply(WEEKLY_PATH, 200, weekly));
  f.h().step();
  EXPECT_TRUE(listed("No one has won coins this week yet.\nBe the first!"));
  EXPECT_EQ(screen->own_line().text(), "YOU: #2   +1,500");

  tap("RICHEST");
  EXPECT_EQ(shown_button(*screen, "RICHEST")->get_style("normal").bg, UiTheme::ACCENT);
  ASSERT_TRUE(f.server().reply(COINS_PATH, 200, boost::json::object()));
  f.h().step();
  EXPECT_TRUE(listed("No one has won coins this week yet.\nBe the first!"))
      << "absent rows, richest board: the same text";
  EXPECT_EQ(screen->own_line().text(), "YOU: #2   +1,500") << "no mine record: the line stays";
}

// Starts from a drawn board so that the failure has something to replace: Ann's row goes, while
// the own line from the earlier reply stays.
TEST_F(RankFixture, AFailedRequestShowsItsErrorInTheListAndATabTriesAgain) {
  ASSERT_TRUE(f.server().reply(WEEKLY_PATH, 200,
                               boost::json::object{{"rows", boost::json::array{row("Ann", 5)}},
                                                   {"mine", {{"rank", 1}, {"score", 5}}}}));
  f.h().step();
  f.settle();
  tap("THIS WEEK");
  ASSERT_TRUE(f.server().reply(WEEKLY_PATH, 500, {{"error", "Board is closed"}}));
  f.h().step();
  gui::Label* line = shown_label(screen->list(), "Board is closed");
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->get_color("font_color"), UiTheme::BAD);
  EXPECT_FALSE(listed("Ann"));
  // Searches the whole screen rather than the list, so a message repeated elsewhere would raise
  // the count to 2.
  EXPECT_EQ(labels_with(*screen, "Board is closed").size(), 1u) << "no toast";
  EXPECT_EQ(screen->own_line().text(), "YOU: #1   +5");

  f.settle();
  tap("THIS WEEK");
  EXPECT_EQ(f.server().waiting(WEEKLY_PATH).size(), 1u);
}

TEST(RankScreen, Captures) {
  for (const bool notch : {false, true}) {
    HarnessOptions options;
    if (notch) {
      options.window = {360.0f, 780.0f};
      options.args = {"--fake-notch=44"};
    }
    // The window size and the notch argument are passed in at construction, so each pass needs its
    // own harness.
    FakeNetHarness f(options);
    store_account();
    f.h().show(std::make_unique<RankScreen>());
    f.settle();
    boost::json::array rows;
    const char* names[] = {"Hana", "Daeho", "Minji",   "Tester", "Soo",  "Jun", "Yeri",
                           "Kang", "Bora",  "Taeyang", "Ara",    "Nari", "Woo"};
    std::int64_t score = 182000;
    for (const char* name : names) {
      rows.push_back(row(name, score, std::string(name) == "Tester"));
      // Integer division gives 182000, 121333, 80888 and 53925, so Tester, fourth in the names,
      // gets exactly the rank and score written into the "mine" record below. A new start value or
      // name order means changing that record too.
      score = score * 2 / 3;
    }
    boost::json::object reply = board(std::move(rows));
    reply["mine"] = {{"rank", 4}, {"score", 53925}};
    f.server().reply(WEEKLY_PATH, 200, reply);
    f.h().run_for(0.3);
    EXPECT_TRUE(
        f.h().capture(ScreenHarness::out_path(notch ? "rank_780_notch.png" : "rank_640.png")));
  }
}

}  // namespace
}  // namespace drovik::test
