// Pictures of the table as a player sees it, from hand-made snapshots pushed through the fake
// link: a round in the middle with three and with two players (also with kind marks on), a deal
// in flight, a banner, the GO or STOP and the pick prompts, the result panel, and a round that
// ends at its own deal, on the shortest screen and taller ones. Each case also checks the few
// positions that a picture makes easy to get wrong.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/game/result_panel.hpp"
#include "client/services/store.hpp"
#include "client/widgets/card_view.hpp"
#include "client/widgets/kind_mark.hpp"
#include "platform/gui/button.hpp"
#include "platform/gui/label.hpp"
#include "platform/json/loose.hpp"
#include "tests/client/game/table_harness.hpp"

namespace drovik {
namespace {

using boost::json::array;
using boost::json::object;
using test::ids;
using test::layer;
using test::part;
using test::TableHarness;

object score(int total, int gwang, int yeol, int tti, int pi, object parts = {}) {
  return object{{"total", total},
                {"counts", object{{"gwang", gwang}, {"yeol", yeol}, {"tti", tti}, {"pi", pi}}},
                {"parts", std::move(parts)}};
}

// A round well under way, at the player's turn (seat 0) unless `turn` says otherwise.
object mid_round(int n, int turn = 0) {
  const std::vector<int> hand3{5, 9, 16, 24, 33, 40, 48};
  const std::vector<int> hand2{5, 9, 16, 24, 33, 40, 48, 25, 26, 44};
  const std::vector<int>& hand = n == 2 ? hand2 : hand3;
  object v = test::view({4, 8, 12, 13, 14, 20, 29, 36}, hand, n);
  v["turn"] = turn;
  v["dealer"] = 1;
  v["pile"] = 17;
  v["mult"] = 2;
  v["mission"] = object{{"mult", 2}, {"cards", array{8, 45}}};
  array hands;
  for (int i = 0; i < n; ++i)
    hands.push_back(static_cast<std::int64_t>(hand.size()) - (n == 3 && i > 0));
  v["hands"] = hands;
  array captured{ids({0, 28, 45, 32, 1, 17, 2, 3, 6, 7, 10, 11, 18, 19, 22, 23, 41}),
                 ids({44, 37, 38, 39, 42})};
  array scores{score(3, 2, 2, 2, 12, object{{"pi", 3}}), score(n == 2 ? 7 : 4, 1, 0, 1, 3)};
  array go{0, 1}, shakes{0, 1}, bombs{0, 0};
  if (n == 3) {
    captured.push_back(ids({46, 47}));
    scores.push_back(score(1, 0, 0, 1, 2));
    go.push_back(0);
    shakes.push_back(0);
    bombs.push_back(1);
  }
  v["captured"] = captured;
  v["scores"] = scores;
  v["go"] = go;
  v["shakes"] = shakes;
  v["bombs"] = bombs;

  array legal;
  for (int id : hand) legal.push_back(test::play_action(id));
  object st = test::playing(std::move(v), std::move(legal), n);
  st["round"] = 3;
  st["mult"] = 2;
  st["deadline"] = 12000;
  array seat_list = test::seats(n);
  seat_list[0].as_object()["name"] = "Mina";
  seat_list[1].as_object()["name"] = "Bori";
  seat_list[1].as_object()["coins"] = 48200;
  if (n == 3) {
    seat_list[2].as_object()["bot"] = true;
    seat_list[2].as_object()["auto"] = true;
    seat_list[2].as_object()["coins"] = 1250000;
  }
  st["seats"] = seat_list;
  return st;
}

object result_state(int n) {
  object st = mid_round(n, 1);
  st["phase"] = "result";
  st["countdown"] = 9000;
  st["result"] = object{
      {"winner", 0},
      {"score", 6},
      {"breakdown", object{{"parts", object{{"gwang", 2}, {"godori", 5}, {"pi", 1}}}}},
      {"mission", object{{"done", true}, {"mult", 2}}},
      {"lines", array{object{{"seat", 1},
                             {"mults", array{object{{"kind", "pibak"}, {"x", 2}},
                                             object{{"kind", "mission"}, {"x", 2}}}}},
                      object{{"seat", 2}, {"mults", array{object{{"kind", "gobak"}, {"x", 1}}}}}}},
      {"coins", array{2400, -1600, -800}},
      {"levelUps", object{{"0", object{{"level", 7}, {"reward", 500}}}}}};
  return st;
}

void shoot(TableHarness& t, const std::string& name) {
  EXPECT_TRUE(t.harness().capture(test::ScreenHarness::out_path(name))) << name;
}

struct Size {
  const char* tag;
  gui::Vec2 window;
};
const Size SIZES[] = {
    {"640", {360.0f, 640.0f}}, {"720", {360.0f, 720.0f}}, {"800", {360.0f, 800.0f}}};

TEST(TableCapture, MidRoundThreePlayers) {
  for (const Size& size : SIZES) {
    SCOPED_TRACE(size.tag);
    TableHarness t("dv-rookie", size.window);
    t.update(mid_round(3));
    t.harness().run_for(0.5);
    // A full row of seven starts at 10.5; the wisteria stack of three carries its badge.
    ASSERT_TRUE((part<HandRow>(t.screen()).card(5) != nullptr));
    EXPECT_FLOAT_EQ(part<HandRow>(t.screen()).card(5)->position().x, 10.5f);
    EXPECT_EQ(part<FloorView>(t.screen()).card(14)->badge, "3");
    EXPECT_TRUE(part<HandRow>(t.screen()).card(5)->glow);
    EXPECT_EQ(part<HandRow>(t.screen()).card(48)->badge, "+");
    shoot(t, std::string("table_3p_") + size.tag + ".png");
  }
}

// Every card with its kind mark and the strips' marks before their counts, at both table sizes.
TEST(TableCapture, MidRoundWithKindMarks) {
  struct Case {
    const char* room;
    int players;
    const char* name;
  };
  for (const Case& c : {Case{"dv-rookie", 3, "table_3p_marks_640.png"},
                        Case{"mg-duel", 2, "table_2p_marks_640.png"}}) {
    TableHarness t(c.room);
    store().data["kind_marks"] = true;
    t.update(mid_round(c.players));
    t.harness().run_for(0.5);
    EXPECT_TRUE(part<CaptureStrips>(t.screen()).mark("gwang").visible()) << c.name;
    EXPECT_EQ(part<CaptureStrips>(t.screen()).label("pi").text(), "12 +3") << c.name;
    shoot(t, c.name);
  }
}

TEST(TableCapture, MidRoundTwoPlayers) {
  TableHarness t("mg-duel");
  t.update(mid_round(2));
  t.harness().run_for(0.5);
  ASSERT_TRUE((part<HandRow>(t.screen()).card(5) != nullptr));
  EXPECT_FLOAT_EQ(part<HandRow>(t.screen()).card(5)->position().x, 31.5f);
  EXPECT_FLOAT_EQ(part<HandRow>(t.screen()).card(40)->position().y,
                  static_cast<float>(t.screen().geometry().HAND_Y + 78.0));
  shoot(t, "table_2p_640.png");
}

TEST(TableCapture, Watcher) {
  TableHarness watch("dv-rookie");
  object st = mid_round(3, 1);
  st["you"] = -1;
  st["queued"] = true;
  watch.update(st);
  watch.harness().run_for(0.5);
  shoot(watch, "table_watcher_640.png");
}

TEST(TableCapture, DealInFlightAndAGoBanner) {
  TableHarness t;
  object st = mid_round(3, 1);
  t.update(st, array{object{{"e", "deal"},
                            {"mission", object{{"mult", 2}, {"cards", array{8, 45}}}},
                            {"mult", 2}}});
  t.harness().run_for(0.35);
  shoot(t, "table_deal_640.png");
  t.harness().run_for(1.2);  // the cards are in; the mission banner holds
  shoot(t, "table_mission_banner_640.png");
  t.harness().run_for(3.0);

  st["view"].as_object()["go"] = array{0, 2, 0};
  t.update(st, array{object{{"e", "go"}, {"seat", 1}, {"n", 2}}});
  t.harness().run_for(0.5);
  shoot(t, "table_go_banner_640.png");
}

TEST(TableCapture, GoStopAndPickPrompts) {
  for (const Size& size : SIZES) {
    SCOPED_TRACE(size.tag);
    TableHarness t("dv-rookie", size.window);
    object st = mid_round(3);
    object& v = st["view"].as_object();
    v["phase"] = "drovik";
    v["go"] = array{1, 1, 0};
    st["legal"] = array{};
    t.update(st);
    t.harness().run_for(0.5);
    EXPECT_FALSE(TableHarness::labels_with(t.screen(), "YOU HAVE 3 POINTS").empty());
    shoot(t, std::string("table_gostop_") + size.tag + ".png");

    v["phase"] = "pick";
    v["pick"] = array{36, 38};
    t.update(st);
    t.harness().run_for(0.5);
    EXPECT_FALSE(TableHarness::labels_with(t.screen(), "TAKE WHICH CARD?").empty());
    shoot(t, std::string("table_pick_") + size.tag + ".png");
  }
}

TEST(TableCapture, EmoteMenuBubblesAndCapturedCards) {
  TableHarness t;
  t.update(mid_round(3, 1));
  t.harness().run_for(0.5);
  t.push(object{{"t", "emote"}, {"seat", 1}, {"id", 1}});
  t.push(object{{"t", "emote"}, {"seat", 0}, {"id", 5}});
  t.harness().run_for(0.1);
  t.tap(part<ControlRow>(t.screen()).chat_button());
  t.harness().run_for(0.1);
  shoot(t, "table_emotes_640.png");
  t.harness().tap(t.canvas({40.0f, 300.0f}));  // beside the menu: it closes

  t.tap(*part<OpponentPanels>(t.screen()).panel(1));
  t.harness().run_for(0.1);
  EXPECT_FALSE(TableHarness::labels_with(t.screen(), "tap anywhere to close").empty());
  shoot(t, "table_captured_popup_640.png");
}

TEST(TableCapture, ResultPanel) {
  for (const Size& size : SIZES) {
    SCOPED_TRACE(size.tag);
    TableHarness t("dv-rookie", size.window);
    t.update(mid_round(3, 1));
    t.harness().run_for(0.3);
    t.update(result_state(3), array{object{{"e", "result"}}});
    t.harness().run_for(0.6);
    ASSERT_EQ(TableHarness::find_all(part<PromptLayer>(t.screen()), "ResultPanel").size(), 1u);
    shoot(t, std::string("table_result_") + size.tag + ".png");
  }
}

// Matgo's result panel over the top hand row, then a round that ends at its own deal: the last
// panel goes with the deal, the CHONGTONG! banner shows over the new cards, then its own panel.
TEST(TableCapture, MatgoResultAndAChongtongRound) {
  TableHarness t("mg-duel");
  t.update(mid_round(2, 1));
  t.harness().run_for(0.3);
  object won = result_state(2);
  object& result = won["result"].as_object();
  result["lines"].as_array().pop_back();  // the third seat's line: Matgo has two seats
  result["coins"] = array{2400, -2400};
  t.update(won, array{object{{"e", "result"}}});
  t.harness().run_for(0.6);
  ASSERT_NE(part<PromptLayer>(t.screen()).result(), nullptr);
  shoot(t, "table_2p_result_640.png");

  object chongtong = mid_round(2, 1);
  chongtong["phase"] = "result";
  chongtong["result"] =
      object{{"winner", 1}, {"reason", "chongtong"}, {"score", 10}, {"coins", array{-1000, 1000}}};
  t.update(chongtong, array{object{{"e", "deal"}},
                            object{{"e", "special"}, {"seat", 1}, {"kind", "chongtong"}},
                            object{{"e", "result"}}});
  t.harness().run_for(1.6);
  EXPECT_EQ(part<PromptLayer>(t.screen()).result(), nullptr);
  shoot(t, "table_2p_chongtong_banner_640.png");
  t.harness().run_for(3.0);
  ASSERT_NE(part<PromptLayer>(t.screen()).result(), nullptr);
  EXPECT_EQ(part<PromptLayer>(t.screen()).result()->title().text(), "BORI WINS");
  shoot(t, "table_2p_chongtong_result_640.png");
}

}  // namespace
}  // namespace drovik
