/*
 * Opens the result panel on an otherwise bare screen from hand-written result records, then reads
 * back its title, body lines, coin rows, level-up line and countdown, along with the sounds it set
 * off. The tests share a fixture whose open() turns a record, the player's seat and a seat list
 * into the panel's source. Time moves only when a test runs the harness, so whatever is checked
 * right after open() is the panel's state before its first frame. The sound log is never cleared
 * here, so a check that a sound is absent must come before a later panel could play it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "client/game/result_panel.hpp"
#include "client/main.hpp"
#include "client/ui/screen.hpp"
#include "platform/gui/button.hpp"
#include "platform/gui/label.hpp"
#include "platform/json/loose.hpp"
#include "tests/client/game/table_harness.hpp"
#include "tests/client/support/screen_harness.hpp"

namespace drovik {
namespace {

using boost::json::array;
using boost::json::object;
using test::ScreenHarness;

class BareScreen : public Screen {
 public:
  bool wants_backdrop() const override { return false; }
};

// Keeps the labels' order, so comparing the whole vector checks the order and number of lines as
// well as their words.
std::vector<std::string> texts(const std::vector<gui::Label*>& labels) {
  std::vector<std::string> out;
  for (const gui::Label* label : labels) out.push_back(label->text());
  return out;
}

// Looks for the exact stem anywhere in the log, whichever panel of the test caused it.
bool played(const test::SoundLog& log, const std::string& stem) {
  const auto stems = log.effect_stems();
  return std::find(stems.begin(), stems.end(), stem) != stems.end();
}

class ResultPanelTest : public ::testing::Test {
 protected:
  ResultPanel* open(object result, int me = 0, array seat_list = test::seats(3)) {
    ResultPanel::Source source;
    source.result = std::move(result);
    source.seats = seat_list;
    source.me = me;
    // Captures the seat list by value, since the panel may ask for names after open() has
    // returned.
    source.seat_name = [me, seat_list](int seat) -> std::string {
      if (seat == me) return "You";
      // The negative test comes first, so the cast to an unsigned index never sees a seat below
      // zero.
      if (seat < 0 || static_cast<std::size_t>(seat) >= seat_list.size()) return "";
      return json::get_text(json::to_object(seat_list[static_cast<std::size_t>(seat)]), "name");
    };
    return ResultPanel::open(*screen, *screen, std::move(source));
  }

  ScreenHarness h;
  // Must stay below the harness: members are initialised in order, and this one calls h. The
  // harness takes the screen over, so the pointer is only borrowed.
  BareScreen* screen = h.show(std::make_unique<BareScreen>());
};

TEST_F(ResultPanelTest, NagariNeedsNoScoreAndStartsTheRowsAt200) {
  // The record names the player as winner on purpose: the nagari flag must outweigh it. It also
  // has no score, and no total line may appear.
  ResultPanel* panel = open(object{{"winner", 0}, {"nagari", true}, {"coins", array{0, 0, 0}}});
  EXPECT_EQ(panel->title().text(), "NAGARI");
  EXPECT_EQ(panel->title().get_font_size(), 24);
  EXPECT_EQ(panel->title().position().y, 12.0f);
  EXPECT_EQ(texts(panel->body()),
            std::vector<std::string>{"Nobody stopped. The next round pays x2."});
  ASSERT_EQ(panel->rows().size(), 3u);
  EXPECT_EQ(panel->rows()[0].box->position().y, 200.0f);
  EXPECT_EQ(panel->rows()[1].box->position().y, 240.0f);
  // Nobody won: no gold anywhere, and the round sounds lost.
  EXPECT_FALSE(panel->player_won());
  EXPECT_EQ(panel->card().get_style("panel").border, UiTheme::EDGE);
  EXPECT_EQ(panel->rows()[0].box->get_style("panel").border, UiTheme::INK);
  EXPECT_TRUE(played(h.sounds(), "hurt_3"));
  EXPECT_FALSE(played(h.sounds(), "fanfare_1"));
}

TEST_F(ResultPanelTest, SpecialReasonsShowOneLineAndStillTheTotal) {
  struct Case {
    const char* reason;
    const char* line;
  };
  for (const Case& c : {Case{"3ppeok", "Three ppeoks in one round"},
                        Case{"chongtong", "Chongtong: 4 of a month dealt"}}) {
    // The parts add up to 1 while the score is 7, so the total must come from "score". The part
    // itself gets no line once a reason is given.
    ResultPanel* panel = open(object{{"winner", 1},
                                     {"reason", c.reason},
                                     {"score", 7},
                                     {"breakdown", object{{"parts", object{{"pi", 1}}}}}});
    EXPECT_EQ(texts(panel->body()), (std::vector<std::string>{c.line, "TOTAL 7 PTS"})) << c.reason;
    panel->queue_free();
  }
}

TEST_F(ResultPanelTest, BreakdownKeepsTheRecordsOrderThenMissionAndMultipliers) {
  // Each part gives two labels, its name and its points, in the order written here. The unknown
  // "mystery" keeps its raw name, a factor of 1 is left out, and seat 2, with no multipliers, adds
  // no line.
  const object result{
      {"winner", 0},
      {"score", 8},
      {"breakdown", object{{"parts", object{{"pi", 1}, {"godori", 5}, {"mystery", 2}}}}},
      {"mission", object{{"done", true}, {"mult", 2}}},
      {"lines", array{object{{"seat", 1},
                             {"mults", array{object{{"kind", "pibak"}, {"x", 2}},
                                             object{{"kind", "shake"}, {"x", 1}},
                                             object{{"kind", "bonus"}, {"x", 3}}}}},
                      object{{"seat", 2}, {"mults", array{}}}}},
      {"coins", array{900, -600, -300}}};
  ResultPanel* panel = open(result);
  EXPECT_EQ(texts(panel->body()),
            (std::vector<std::string>{"Junk", "+1", "Godori", "+5", "mystery", "+2", "TOTAL 8 PTS",
                                      "MISSION CLEAR x2", "Bori: PI-BAK x2, SHAKE, BONUS x3"}));
  // 48 + 3 parts of 20 + the total's 18 + the mission's 14 + one wrapped line and 4: the rows
  // still begin at the floor of 200.
  EXPECT_EQ(panel->rows()[0].box->position().y, 200.0f);
  EXPECT_EQ(panel->title().text(), "YOU WIN!");
  EXPECT_EQ(panel->card().get_style("panel").border, UiTheme::GOLD);
  EXPECT_TRUE(played(h.sounds(), "fanfare_1"));
  EXPECT_TRUE(played(h.sounds(), "coin_3"));
}

// The limit counts the whole title, not just the name: "ABCDEFG WINS" has 12 characters and stays
// at size 24, while "ABCDEFGH WINS" has 13 and drops to 16. The smaller text starts 6 lower.
TEST_F(ResultPanelTest, TitlesShrinkPastTwelveCharacters) {
  struct Case {
    const char* name;
    const char* title;
    int size;
    float y;
  };
  for (const Case& c :
       {Case{"Bori", "BORI WINS", 24, 12.0f}, Case{"Abcdefg", "ABCDEFG WINS", 24, 12.0f},
        Case{"Abcdefgh", "ABCDEFGH WINS", 16, 18.0f},
        Case{"Bartholomew", "BARTHOLOMEW WINS", 16, 18.0f}}) {
    array seat_list = test::seats(3);
    seat_list[1].as_object()["name"] = c.name;
    ResultPanel* panel = open(object{{"winner", 1}, {"score", 3}}, 0, seat_list);
    EXPECT_EQ(panel->title().text(), c.title);
    EXPECT_EQ(panel->title().get_font_size(), c.size) << c.name;
    EXPECT_EQ(panel->title().position().y, c.y) << c.name;
    EXPECT_EQ(panel->title().get_color("font_color"), UiTheme::TEXT);
    // Every pass opens its own panel on the same screen, so this one is let go before the next.
    panel->queue_free();
  }
}

TEST_F(ResultPanelTest, CoinRowsOnlyForSeatedIndexesWithSignedAmounts) {
  array seat_list = test::seats(3);
  seat_list[1] = nullptr;  // an empty seat
  ResultPanel* panel =
      open(object{{"winner", 2}, {"score", 4}, {"coins", array{0, -300, 1500, 70}}}, 0, seat_list);
  // Of the four amounts, seat 1's is dropped because the seat is empty and the fourth because
  // there is no seat 3. Rows are therefore indexed by position: rows()[1] belongs to seat 2.
  ASSERT_EQ(panel->rows().size(), 2u);
  EXPECT_EQ(panel->rows()[0].seat, 0);
  // Zero takes no sign and the muted colour, unlike a gain.
  EXPECT_EQ(panel->rows()[0].change->text(), "0");
  EXPECT_EQ(panel->rows()[0].change->get_color("font_color"), UiTheme::MUTED);
  EXPECT_EQ(panel->rows()[0].box->get_style("panel").bg, UiTheme::PANEL_HI);
  EXPECT_EQ(panel->rows()[1].seat, 2);
  EXPECT_EQ(panel->rows()[1].name->text(), "Chul");
  EXPECT_EQ(panel->rows()[1].change->text(), "+1,500");
  EXPECT_EQ(panel->rows()[1].change->get_color("font_color"), UiTheme::GOOD);
  EXPECT_EQ(panel->rows()[1].box->get_style("panel").border, UiTheme::GOLD);
  // Rows close up: seat 2 sits one step of 40 below seat 0, with no gap for the empty seat.
  EXPECT_EQ(panel->rows()[1].box->position().y - panel->rows()[0].box->position().y, 40.0f);
  // Seat 1's loss has no row to read it from, so the formatting of a negative amount is checked
  // directly.
  EXPECT_EQ(ResultPanel::change_text(-300), "-300");
  EXPECT_EQ(panel->title().text(), "CHUL WINS");
  EXPECT_TRUE(played(h.sounds(), "hurt_3"));
}

TEST_F(ResultPanelTest, LevelUpOnlyForThePlayersOwnSeat) {
  // The player wins here but seat 1 levels up, which shows that the line follows the key in
  // "levelUps" and not the winner. The keys are seat numbers written as text.
  const object other{{"winner", 0},
                     {"score", 3},
                     {"coins", array{10, -10, 0}},
                     {"levelUps", object{{"1", object{{"level", 4}, {"reward", 500}}}}}};
  ResultPanel* panel = open(other);
  EXPECT_EQ(panel->level_up(), nullptr);
  // Has to be checked before the second panel opens, as that one does play the sound.
  EXPECT_FALSE(played(h.sounds(), "levelup"));
  panel->queue_free();

  object mine = other;
  mine["levelUps"] = object{{"0", object{{"level", 5}, {"reward", 1500}}}};
  panel = open(mine);
  ASSERT_NE(panel->level_up(), nullptr);
  EXPECT_EQ(panel->level_up()->text(), "LEVEL UP! LV5  +1,500 coins");
  // Just below the last of the three rows.
  EXPECT_GE(panel->level_up()->position().y, 200.0f + 2 * 40.0f + 36.0f);
  EXPECT_TRUE(played(h.sounds(), "levelup"));
}

TEST_F(ResultPanelTest, CountdownIsWrittenEveryQuarterSecondAndStopsAtZero) {
  // The source is given no countdown, so the panel counts from its own 9 seconds.
  ResultPanel* panel = open(object{{"winner", 1}, {"score", 3}});
  EXPECT_EQ(panel->countdown().text(), "");
  EXPECT_EQ(panel->countdown().position().y, 362.0f);
  // Checked a few frames off each quarter second: frame times summed in floating point land a
  // hair before or after the exact mark.
  h.run_for(0.2);
  EXPECT_EQ(panel->countdown().text(), "");
  h.run_for(0.1);
  // First written at 0.25 s with 8.75 s left: seconds are rounded up.
  EXPECT_EQ(panel->countdown().text(), "Next round in 9s");
  h.run_for(1.0);  // 1.3 s: 7.7 s left
  EXPECT_EQ(panel->countdown().text(), "Next round in 8s");
  h.run_for(0.8);  // 2.1 s: 6.9 s left
  EXPECT_EQ(panel->countdown().text(), "Next round in 7s");
  // Runs to 12.1 s, well past the end, to show that the text stays at zero and does not go
  // negative.
  h.run_for(10.0);
  EXPECT_EQ(panel->countdown().text(), "Next round in 0s");
}

TEST_F(ResultPanelTest, MultiplierTagsAndTheirFactors) {
  // A missing factor and a factor of 1 both leave the bare tag, as "gobak" and "meongbak" show;
  // the entries keep their order.
  const array mults{object{{"kind", "gwangbak"}, {"x", 2}}, object{{"kind", "gobak"}},
                    object{{"kind", "mission"}, {"x", 3}}, object{{"kind", "meongbak"}, {"x", 1}},
                    object{{"kind", "nagari"}, {"x", 2}}};
  EXPECT_EQ(ResultPanel::mults_text(mults),
            "GWANG-BAK x2, GO-BAK, MISSION x3, MEONG-BAK, NAGARI x2");
}

}  // namespace
}  // namespace drovik
