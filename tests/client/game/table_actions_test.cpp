#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "client/game/result_panel.hpp"
#include "client/main.hpp"
#include "client/widgets/card_view.hpp"
#include "platform/app/app.hpp"
#include "platform/gui/button.hpp"
#include "platform/gui/label.hpp"
#include "platform/json/loose.hpp"
#include "tests/client/game/table_harness.hpp"

namespace drovik {
namespace {

using boost::json::array;
using boost::json::object;
using test::layer;
using test::part;
using test::play_action;
using test::playing;
using test::TableHarness;
using test::view;

class TableActions : public ::testing::Test {
 protected:
  // Sends a snapshot and lets it be drawn.
  void show(const object& st, const array& ev = {}) {
    t.update(st, ev);
    t.harness().run_for(0.1);
  }
  void tap_hand(int card) {
    ASSERT_TRUE((part<HandRow>(t.screen()).card(card) != nullptr)) << card;
    t.tap(*part<HandRow>(t.screen()).card(card));
  }
  // Taps the button with that caption anywhere on the screen (dialogs included).
  void tap_button(const std::string& caption) {
    gui::Control* b = TableHarness::button_with(t.screen(), caption);
    ASSERT_NE(b, nullptr) << caption;
    t.tap(*b);
    t.harness().run_for(0.05);
  }
  // The answer to an action that leaves the turn with the player (a bonus card, a bomb): the
  // hand takes taps again as soon as the answer is drawn.
  void answer(const object& st) {
    show(st);
    EXPECT_FALSE(t.screen().move_pending());
  }
  // A key press as the window reports it.
  void press_key(SDL_Keycode key) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.windowID = SDL_GetWindowID(t.harness().app().window());
    e.key.state = SDL_PRESSED;
    e.key.keysym.sym = key;
    SDL_PushEvent(&e);
    t.harness().step();
  }
  bool has_label(const std::string& text) {
    return !TableHarness::labels_with(t.screen(), text).empty();
  }

  TableHarness t;
};

TEST_F(TableActions, HandRefusesASecondTapUntilTheActionIsAnswered) {
  show(playing(view({4}, {5, 8, 12}), array{play_action(5), play_action(8)}));
  tap_hand(5);
  tap_hand(8);  // in flight: ignored
  ASSERT_EQ(t.acts().size(), 1u);
  EXPECT_EQ(t.acts()[0], (object{{"t", "play"}, {"card", 5}}));  // no "shake" field at all
  EXPECT_TRUE(t.screen().move_pending());

  // A refused action clears the flag at once.
  t.push(object{{"t", "error"}, {"msg", "Not now"}});
  t.harness().run_for(0.05);
  tap_hand(8);
  ASSERT_EQ(t.acts().size(), 2u);
  EXPECT_EQ(t.acts()[1], (object{{"t", "play"}, {"card", 8}}));

  // Without any answer the flag clears after four seconds.
  tap_hand(5);
  EXPECT_EQ(t.acts().size(), 2u);
  t.harness().run_for(4.05);
  EXPECT_FALSE(t.screen().move_pending());
  tap_hand(5);
  EXPECT_EQ(t.acts().size(), 3u);

  // A card without a legal play sends nothing; neither does any tap once the turn has passed.
  t.harness().run_for(4.05);
  tap_hand(12);
  object theirs = playing(view({4}, {5, 8, 12}), array{play_action(5)});
  theirs["view"].as_object()["turn"] = 1;
  show(theirs);
  t.tap(*part<HandRow>(t.screen()).card(5));
  EXPECT_EQ(t.acts().size(), 3u);
}

TEST_F(TableActions, BombQuestionSendsTheMonthOrPlaysOneCard) {
  const array legal{object{{"t", "bomb"}, {"month", 4}}, play_action(12, true), play_action(13),
                    play_action(14)};
  show(playing(view({15}, {12, 13, 14, 0}), legal));

  tap_hand(13);  // any card of the month asks first
  EXPECT_TRUE(
      has_label("You hold 3 Wisteria cards and the 4th is on the floor.\n"
                "BOMB takes all four, steals junk and doubles your payout."));
  EXPECT_TRUE(t.acts().empty());
  tap_button("BOMB!");
  ASSERT_EQ(t.acts().size(), 1u);
  EXPECT_EQ(t.acts()[0], (object{{"t", "bomb"}, {"month", 4}}));

  answer(playing(view({15}, {12, 13, 14, 0}), legal));
  tap_hand(14);
  tap_button("Cancel");
  EXPECT_EQ(t.acts().size(), 1u);

  // "Play one card" goes on to the shake question when the play allows one.
  tap_hand(12);
  tap_button("Play one card");
  EXPECT_TRUE(
      has_label("Shake? Show your 3 Wisteria cards to everyone. If you win, your payout doubles."));
  tap_button("Just play");
  ASSERT_EQ(t.acts().size(), 2u);
  EXPECT_EQ(t.acts()[1], (object{{"t", "play"}, {"card", 12}, {"shake", false}}));
}

TEST_F(TableActions, ShakeQuestionAddsTheFlagOnlyWhenOffered) {
  show(playing(view({}, {20, 21, 22, 4}), array{play_action(20, true), play_action(4)}));
  tap_hand(20);
  tap_button("SHAKE (x2)");
  ASSERT_EQ(t.acts().size(), 1u);
  EXPECT_EQ(t.acts()[0], (object{{"t", "play"}, {"card", 20}, {"shake", true}}));

  answer(playing(view({}, {20, 21, 22, 4}), array{play_action(20, true), play_action(4)}));
  tap_hand(4);
  ASSERT_EQ(t.acts().size(), 2u);
  EXPECT_FALSE(t.acts()[1].contains("shake"));

  // A question answered after the turn passed sends nothing.
  answer(playing(view({}, {20, 21, 22, 4}), array{play_action(20, true), play_action(4)}));
  tap_hand(20);
  object theirs = playing(view({}, {20, 21, 22, 4}));
  theirs["view"].as_object()["turn"] = 2;
  show(theirs);
  EXPECT_EQ(TableHarness::button_with(t.screen(), "SHAKE (x2)"), nullptr) << "closed with the turn";
  EXPECT_EQ(t.acts().size(), 2u);
}

// A question still open when the player's turn comes round again belongs to the turn that
// passed: it is gone, and nothing of it is ever sent. Also when the other turn came in a backlog
// and was passed over without being drawn.
TEST_F(TableActions, AQuestionWhoseTurnPassedClosesAndSendsNothingNextTurn) {
  struct Case {
    int card;
    array legal;
    const char* answer;
    bool in_a_backlog;
  };
  const Case cases[] = {
      {20, array{play_action(20, true), play_action(4)}, "SHAKE (x2)", false},
      {13, array{object{{"t", "bomb"}, {"month", 4}}, play_action(13)}, "BOMB!", false},
      {20, array{play_action(20, true), play_action(4)}, "SHAKE (x2)", true},
  };
  for (const Case& c : cases) {
    t.clear_sent();
    const object mine = playing(view({15}, {12, 13, 14, 20, 21, 22, 4}), c.legal);
    show(mine);
    show(mine);  // unlocked after any earlier send
    tap_hand(c.card);
    ASSERT_NE(TableHarness::button_with(t.screen(), c.answer), nullptr) << c.answer;
    object theirs = playing(view({15}, {12, 13, 14, 20, 21, 22, 4}));
    theirs["view"].as_object()["turn"] = 1;
    if (c.in_a_backlog) {
      // While a banner plays, the other turn and three of the player's queue behind it: the
      // other turn is passed over and never drawn.
      t.update(mine, array{object{{"e", "special"}, {"kind", "ppeok"}, {"seat", 1}}});
      t.harness().step();
      t.update(theirs);
      for (int i = 0; i < 3; ++i) t.update(mine);
      t.harness().run_for(3.0);
    } else {
      show(theirs);
    }
    show(mine);
    EXPECT_EQ(TableHarness::button_with(t.screen(), c.answer), nullptr) << c.answer;
    t.harness().run_for(0.5);
    EXPECT_TRUE(t.acts().empty()) << c.answer;
  }
}

TEST_F(TableActions, GoPromptHintsFollowTheGoCount) {
  struct Case {
    int go;
    const char* hint;
  };
  const std::string tail = ".\nIf someone else wins, you pay for everyone.";
  for (const Case& c :
       {Case{0, "GO: keep playing for +1"}, Case{1, "GO: keep playing for +2"},
        Case{2, "GO: keep playing for +3 and x2"}, Case{3, "GO: keep playing for +4 and x4"}}) {
    object v = view({4}, {5});
    v["phase"] = "drovik";
    v["go"] = array{c.go, 0, 0};
    v["scores"].as_array()[0].as_object()["total"] = 5;
    show(playing(v));
    EXPECT_TRUE(has_label("YOU HAVE 5 POINTS")) << c.go;
    EXPECT_TRUE(has_label(c.hint + tail)) << c.go;
    EXPECT_EQ(TableHarness::find_all(part<PromptLayer>(t.screen()), "PromptSheet").size(), 1u);
  }
  const auto stems = t.harness().sounds().effect_stems();
  EXPECT_NE(std::find(stems.begin(), stems.end(), "powerup_3"), stems.end());

  // The buttons send again on a second tap.
  tap_button("GO!");
  tap_button("GO!");
  tap_button("STOP");
  ASSERT_EQ(t.acts().size(), 3u);
  EXPECT_EQ(t.acts()[0], (object{{"t", "go"}}));
  EXPECT_EQ(t.acts()[1], (object{{"t", "go"}}));
  EXPECT_EQ(t.acts()[2], (object{{"t", "stop"}}));

  // The next redraw takes the prompt down; without the turn none comes back.
  object v = view({4}, {5});
  v["phase"] = "drovik";
  v["turn"] = 1;
  show(playing(v));
  EXPECT_TRUE(TableHarness::find_all(part<PromptLayer>(t.screen()), "PromptSheet").empty());
}

TEST_F(TableActions, NumberKeysPlayTheNthPlayableCardAndGAndSAnswerTheQuestion) {
  // Card 5 has no legal play, so "1" is card 8 and "2" card 12.
  show(playing(view({4}, {5, 8, 12}), array{play_action(8), play_action(12)}));
  t.harness().run_for(0.3);  // past the input guard
  press_key(SDLK_3);         // only two cards can be played
  EXPECT_TRUE(t.acts().empty());
  press_key(SDLK_2);
  ASSERT_EQ(t.acts().size(), 1u);
  EXPECT_EQ(t.acts()[0], (object{{"t", "play"}, {"card", 12}}));

  answer(playing(view({4}, {5, 8, 12}), array{play_action(8), play_action(12)}));
  press_key(SDLK_KP_1);
  ASSERT_EQ(t.acts().size(), 2u);
  EXPECT_EQ(t.acts()[1], (object{{"t", "play"}, {"card", 8}}));

  // G and S do nothing without the question, and what GO! and STOP do while it is shown.
  press_key(SDLK_g);
  EXPECT_EQ(t.acts().size(), 2u);
  object v = view({4}, {5});
  v["phase"] = "drovik";
  show(playing(v));
  press_key(SDLK_g);
  press_key(SDLK_s);
  ASSERT_EQ(t.acts().size(), 4u);
  EXPECT_EQ(t.acts()[2], (object{{"t", "go"}}));
  EXPECT_EQ(t.acts()[3], (object{{"t", "stop"}}));
}

TEST_F(TableActions, EscapeAsksTheLeaveQuestionAndEscapeAgainKeepsTheSeat) {
  show(playing(view({4}, {5, 8}), array{play_action(8)}));
  t.harness().run_for(0.3);
  press_key(SDLK_ESCAPE);
  t.harness().run_for(0.3);
  EXPECT_TRUE(
      has_label("Leave the table? A bot plays out this round for you and the result "
                "still counts."));
  press_key(SDLK_1);  // beneath the question: nothing
  press_key(SDLK_ESCAPE);
  t.harness().run_for(0.3);
  EXPECT_FALSE(
      has_label("Leave the table? A bot plays out this round for you and the result "
                "still counts."));
  EXPECT_EQ(t.harness().main().current(), &t.screen());
  press_key(SDLK_1);
  ASSERT_EQ(t.acts().size(), 1u);
  EXPECT_EQ(t.acts()[0], (object{{"t", "play"}, {"card", 8}}));
}

TEST_F(TableActions, PickPromptLabelsTheKindsAndSendsTheCard) {
  object v = view({41, 12}, {5});
  v["phase"] = "pick";
  v["pick"] = array{41, 12};
  show(playing(v));
  EXPECT_TRUE(has_label("TAKE WHICH CARD?"));
  EXPECT_TRUE(has_label("Double junk"));
  EXPECT_TRUE(has_label("Animal"));
  std::vector<CardView*> choices;
  for (gui::Control* c : TableHarness::find_all(part<PromptLayer>(t.screen()), "CardView")) {
    choices.push_back(static_cast<CardView*>(c));
  }
  ASSERT_EQ(choices.size(), 2u);
  EXPECT_EQ(choices[0]->scale_px, 2.0);
  EXPECT_TRUE(choices[0]->glow);
  t.tap(*choices[1]);
  ASSERT_EQ(t.acts().size(), 1u);
  EXPECT_EQ(t.acts()[0], (object{{"t", "pick"}, {"card", 12}}));
}

TEST_F(TableActions, EmotesAreClampedAndEmptySeatsStayQuiet) {
  array seat_list = test::seats(3);
  seat_list[2] = nullptr;
  object st = playing(view({}, {5}), array{play_action(5)});
  st["seats"] = seat_list;
  show(st);
  struct Case {
    int id;
    const char* text;
  };
  for (const Case& c : {Case{9, "Good game"}, Case{-3, "Hello!"}, Case{1, "Nice one!"}}) {
    t.push(object{{"t", "emote"}, {"seat", 1}, {"id", c.id}});
    t.harness().run_for(0.05);
    EXPECT_FALSE(TableHarness::labels_with(layer(t.screen(), "EffectsLayer"), c.text).empty())
        << c.id;
  }
  t.harness().run_for(2.6);  // every bubble has faded and gone
  EXPECT_TRUE(TableHarness::find_all(layer(t.screen(), "EffectsLayer"), "PanelContainer").empty());

  t.harness().sounds().clear();
  t.push(object{{"t", "emote"}, {"seat", 2}, {"id", 0}});
  t.harness().run_for(0.05);
  EXPECT_TRUE(TableHarness::find_all(layer(t.screen(), "EffectsLayer"), "PanelContainer").empty());
  EXPECT_TRUE(t.harness().sounds().effect_stems().empty());
}

// The player's own bubble stands above their info panel, leaving their name in sight.
TEST_F(TableActions, TheOwnBubbleStandsClearAboveTheInfoPanel) {
  show(playing(view({}, {5})));
  t.push(object{{"t", "emote"}, {"seat", 0}, {"id", 5}});
  t.harness().run_for(0.05);
  const auto bubbles = TableHarness::find_all(layer(t.screen(), "EffectsLayer"), "PanelContainer");
  ASSERT_EQ(bubbles.size(), 1u);
  const gui::Rect2 bubble = bubbles[0]->canvas_rect();
  const gui::Rect2 info = part<ControlRow>(t.screen()).info().parent()->canvas_rect();
  EXPECT_LE(bubble.position.y + bubble.size.y, info.position.y);
  EXPECT_GT(bubble.position.y + bubble.size.y, info.position.y - 8.0f) << "just above it";
  EXPECT_FALSE(TableHarness::labels_with(*bubbles[0], "Good game").empty());
}

TEST_F(TableActions, EmoteMenuClosesOnlyBesideItsPanel) {
  show(playing(view({}, {5})));
  t.tap(part<ControlRow>(t.screen()).chat_button());
  gui::Control* hello = TableHarness::button_with(t.screen(), "Hello!");
  ASSERT_NE(hello, nullptr);
  EXPECT_EQ(hello->size(), gui::Vec2(196.0f, 30.0f));  // rows of 30 that do not overlap
  // Between the first two buttons, on the panel: nothing happens.
  const gui::Vec2 gap = hello->to_canvas({100.0f, 32.0f});
  t.harness().tap(gap);
  EXPECT_NE(TableHarness::button_with(t.screen(), "Hello!"), nullptr);
  t.harness().tap(t.canvas({40.0f, 300.0f}));
  EXPECT_EQ(TableHarness::button_with(t.screen(), "Hello!"), nullptr);

  t.tap(part<ControlRow>(t.screen()).chat_button());
  tap_button("Thanks!");
  EXPECT_EQ(TableHarness::button_with(t.screen(), "Hello!"), nullptr);
  ASSERT_EQ(t.sent().size(), 1u);
  EXPECT_EQ(t.sent()[0], (object{{"t", "emote"}, {"id", 3}}));
}

TEST_F(TableActions, ButtonsKeepTheSizesTheyAreGiven) {
  object v = view({4}, {5});
  v["phase"] = "drovik";
  show(playing(v));
  // Every pointer event lays the tree out again, which grows a control to its minimum size.
  t.harness().tap(t.canvas({180.0f, 20.0f}));
  struct Case {
    const char* caption;
    gui::Vec2 size;
  };
  for (const Case& c : {Case{"AUTO", {70, 34}}, Case{"CHAT", {70, 34}}, Case{"GO!", {130, 60}},
                        Case{"STOP", {130, 60}}}) {
    gui::Control* b = TableHarness::button_with(t.screen(), c.caption);
    ASSERT_NE(b, nullptr) << c.caption;
    EXPECT_EQ(b->size(), c.size) << c.caption;
  }
  object st = playing(view({}, {}));
  st["phase"] = "result";
  st["result"] = object{{"winner", 1}, {"score", 3}};
  show(st, array{object{{"e", "result"}}});
  t.harness().tap(t.canvas({180.0f, 20.0f}));
  for (const Case& c : {Case{"READY", {150, 44}}, Case{"LEAVE", {148, 44}}}) {
    gui::Control* b = TableHarness::button_with(t.screen(), c.caption);
    ASSERT_NE(b, nullptr) << c.caption;
    EXPECT_EQ(b->size(), c.size) << c.caption;
  }
}

TEST_F(TableActions, AutoSendsTheOppositeOfTheOwnSeat) {
  show(playing(view({}, {5})));
  t.tap(part<ControlRow>(t.screen()).auto_button());
  object st = playing(view({}, {5}));
  st["seats"].as_array()[0].as_object()["auto"] = true;
  show(st);
  t.tap(part<ControlRow>(t.screen()).auto_button());
  ASSERT_EQ(t.sent().size(), 2u);
  EXPECT_EQ(t.sent()[0], (object{{"t", "auto"}, {"on", true}}));
  EXPECT_EQ(t.sent()[1], (object{{"t", "auto"}, {"on", false}}));
  EXPECT_FALSE(t.screen().move_pending());
}

TEST_F(TableActions, CapturedPopupNeedsAViewAndAnyReleaseClosesIt) {
  object between = playing(view({}, {5}));
  between.erase("view");
  show(between);
  t.tap(*part<OpponentPanels>(t.screen()).panel(1));
  t.harness().run_for(0.05);
  EXPECT_FALSE(has_label("tap anywhere to close"));

  object v = view({}, {5});
  v["captured"].as_array()[1] = array{0, 12, 41, 2, 3};
  v["scores"].as_array()[1].as_object()["total"] = 2;
  v["scores"].as_array()[1].as_object()["counts"] =
      object{{"gwang", 1}, {"yeol", 1}, {"tti", 0}, {"pi", 4}};
  show(playing(v));
  t.tap(*part<OpponentPanels>(t.screen()).panel(1));
  t.harness().run_for(0.05);
  EXPECT_TRUE(has_label("Bori \xC2\xB7 2 PTS"));
  EXPECT_TRUE(has_label("JNK 4"));
  EXPECT_TRUE(has_label("BRT 1"));
  gui::Control* footer = TableHarness::labels_with(t.screen(), "tap anywhere to close").front();
  t.tap(*footer);  // on the panel itself
  EXPECT_FALSE(has_label("tap anywhere to close"));
}

// A stand-in for the rooms screen, so that leaving shows where it went.
class RoomsProbe : public Screen {
 public:
  const char* kind() const override { return "RoomsProbe"; }
};

TEST_F(TableActions, ResultPanelReadiesOnceAndLeavesForTheRooms) {
  show(playing(view({}, {5})));
  object st = playing(view({}, {}));
  st["phase"] = "result";
  st["countdown"] = 5000;
  st["result"] = object{{"winner", 1}, {"score", 3}, {"coins", array{-30, 60, -30}}};
  show(st, array{object{{"e", "result"}}});
  auto panels = TableHarness::find_all(part<PromptLayer>(t.screen()), "ResultPanel");
  ASSERT_EQ(panels.size(), 1u);
  auto* panel = static_cast<ResultPanel*>(panels[0]);
  EXPECT_EQ(panel->title().text(), "BORI WINS");
  EXPECT_EQ(panel->rows()[0].name->text(), "You");
  t.harness().run_for(0.3);
  EXPECT_EQ(panel->countdown().text(), "Next round in 5s");
  t.harness().run_for(ResultPanel::ARM_DELAY);  // the buttons take presses from here on

  t.tap(panel->ready());
  t.tap(panel->ready());
  EXPECT_EQ(panel->ready().text(), "WAITING");
  EXPECT_TRUE(panel->ready().disabled());
  ASSERT_EQ(t.sent().size(), 1u);
  EXPECT_EQ(t.sent()[0], (object{{"t", "ready"}}));

  // Still in the result phase: a redraw keeps it up.
  show(st);
  EXPECT_EQ(TableHarness::find_all(part<PromptLayer>(t.screen()), "ResultPanel").size(), 1u);

  register_screen("rooms", [] { return std::make_unique<RoomsProbe>(); });
  t.tap(panel->leave());
  EXPECT_FALSE(network().in_table());
  ASSERT_NE(t.harness().main().current(), nullptr);
  EXPECT_STREQ(t.harness().main().current()->kind(), "RoomsProbe");
}

// The panel may open over the hand: taps meant for hand cards, whether their press began before
// it came up or within its first moments, neither ready nor leave.
TEST_F(TableActions, ResultPanelButtonsIgnorePressesFromBeforeAndJustAfterItOpened) {
  register_screen("rooms", [] { return std::make_unique<RoomsProbe>(); });
  show(playing(view({}, {5})));
  object st = playing(view({}, {}));
  st["phase"] = "result";
  st["result"] = object{{"winner", 1}, {"score", 3}};
  t.update(st, array{object{{"e", "result"}}});
  test::ScreenHarness& h = t.harness();
  h.step();
  const ResultPanel* panel = part<PromptLayer>(t.screen()).result();
  ASSERT_NE(panel, nullptr);
  auto centre = [](const gui::Control& c) { return c.canvas_rect().position + c.size() * 0.5f; };
  const gui::Vec2 leave = centre(panel->leave());
  const gui::Vec2 ready = centre(panel->ready());
  h.tap(leave);  // in the pop-in
  h.run_for(0.1);
  h.tap(ready);
  h.press(leave);  // held from 0.15 s to past the arming
  h.run_for(0.35);
  h.release(leave);
  h.step();
  EXPECT_TRUE(network().in_table());
  EXPECT_TRUE(t.sent().empty());
  EXPECT_EQ(panel->ready().text(), "READY");
  h.tap(leave);
  EXPECT_FALSE(network().in_table()) << "armed: LEAVE leaves";
}

// A round that ends at its own deal comes still in the result phase: the last round's panel,
// waiting, goes as the deal is animated, and the new round's panel comes after its events.
TEST_F(TableActions, ADealTakesDownTheLastRoundsResultPanelEvenInTheResultPhase) {
  object st = playing(view({}, {}));
  st["phase"] = "result";
  st["result"] = object{{"winner", 0}, {"score", 3}};
  show(playing(view({}, {5})));
  show(st, array{object{{"e", "result"}}});
  ASSERT_NE(part<PromptLayer>(t.screen()).result(), nullptr);
  object chongtong = playing(view({4, 8}, {5, 12}));
  chongtong["phase"] = "result";
  chongtong["result"] = object{{"winner", 1}, {"reason", "chongtong"}, {"score", 10}};
  t.update(chongtong, array{object{{"e", "deal"}},
                            object{{"e", "special"}, {"seat", 1}, {"kind", "chongtong"}},
                            object{{"e", "result"}}});
  t.harness().step(3);
  EXPECT_EQ(part<PromptLayer>(t.screen()).result(), nullptr)
      << "the old panel is gone while the new deal flies in";
  t.harness().run_for(6.0);
  const ResultPanel* panel = part<PromptLayer>(t.screen()).result();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->title().text(), "BORI WINS");
  EXPECT_EQ(TableHarness::find_all(part<PromptLayer>(t.screen()), "ResultPanel").size(), 1u);
}

TEST_F(TableActions, ResultPanelGoesOnceTheSnapshotLeavesTheResultPhase) {
  object st = playing(view({}, {}));
  st["phase"] = "result";
  st["result"] = object{{"winner", 0}, {"nagari", true}};
  show(playing(view({}, {5})));
  show(st, array{object{{"e", "result"}}});
  ASSERT_EQ(TableHarness::find_all(part<PromptLayer>(t.screen()), "ResultPanel").size(), 1u);
  show(playing(view({4, 8}, {5, 12})), array{object{{"e", "deal"}}});
  t.harness().run_for(1.0);
  EXPECT_TRUE(TableHarness::find_all(part<PromptLayer>(t.screen()), "ResultPanel").empty());
  // The new hand takes taps again.
  EXPECT_TRUE((part<HandRow>(t.screen()).card(5) != nullptr));
}

}  // namespace
}  // namespace drovik
