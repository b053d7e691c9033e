/*
 * Checks the quests screen on two levels: its static functions, which turn JSON records into texts
 * and button states, and the whole screen running against a fake server that holds each request
 * until the test answers it. One snapshot builder supplies both the board held in the store and
 * the replies to /api/me. A screen test usually fills the store, shows the screen, settles,
 * answers the opening refresh and steps a frame before it reads the list. Holding replies lets a
 * test look at the state between request and answer. A rebuild replaces the rows, so they are
 * looked up again by name after each one.
 */
#include <gtest/gtest.h>

#include "client/services/store.hpp"
#include "client/ui/quests_screen.hpp"
#include "platform/gui/panel.hpp"
#include "platform/gui/range.hpp"
#include "platform/gui/root.hpp"
#include "platform/json/loose.hpp"
#include "tests/client/ui/held_replies.hpp"

namespace drovik::test {
namespace {

// Goal comes before progress, and claimed before reward. The default reward of 500 is the amount
// that the row and the popup are later expected to show.
boost::json::object quest(const char* id, const char* name, int goal, int progress,
                          bool claimed = false, int reward = 500) {
  return {{"id", id},         {"name", name},      {"goal", goal}, {"progress", progress},
          {"reward", reward}, {"claimed", claimed}};
}

// Three daily quests (the first finished, the second claimed), a bonus, two weekly quests.
boost::json::object snapshot(bool first_claimed = false) {
  // The flag switches between the boards before and after claiming d1. As d2 is claimed in both,
  // the bonus row counts 1/3 without the flag and 2/3 with it.
  boost::json::object board;
  board["daily"] = boost::json::array{quest("d1", "Win 3 rounds", 3, 3, first_claimed),
                                      quest("d2", "Play 5 rounds", 5, 5, true),
                                      quest("d3", "Call GO once", 1, 0)};
  board["bonus"] = {{"reward", 15000}, {"claimed", false}, {"ready", false}};
  // w2 stands at 7 of 2, so the list also holds a quest whose progress has run past its goal.
  board["weekly"] = boost::json::array{quest("w1", "Win 20 rounds", 20, 4, false, 5000),
                                       quest("w2", "Sweep the floor", 2, 7)};
  // 3725 = 1 * 3600 + 2 * 60 + 5, shown as 01:02:05.
  board["resets_in"] = 3725;
  return {{"profile", {{"name", "Tester"}, {"coins", 12000}}},
          {"login", {{"canClaim", false}, {"day", 2}}},
          {"quests", std::move(board)}};
}

// The quest row holding the label `name`, and its claim button.
gui::Control* row_of(gui::Control& screen, const std::string& name) {
  // Relies on the name label being a direct child of its row. Null when no such label is shown.
  gui::Label* label = shown_label(screen, name);
  return label ? label->parent() : nullptr;
}

// The cast is unchecked, so the kind name and the type have to agree.
gui::Button* claim_button(gui::Control& row) {
  return static_cast<gui::Button*>(first_of_kind(row, "Button"));
}

TEST(QuestsScreen, ClaimStateFollowsTheQuestAndTheBonus) {
  boost::json::object board = json::get_object(snapshot(), "quests");
  // Every call overwrites the daily list and the bonus in the shared board, then derives the bonus
  // quest from it. The calls do not build on each other, but the board keeps what the last one
  // wrote.
  auto with_bonus = [&](bool claimed, bool ready, int daily_claimed) {
    boost::json::array daily;
    // The first daily_claimed quests are marked claimed. All stand at 0 of 9, so the bonus
    // progress can only come from the claimed flags, not from finished goals.
    for (int i = 0; i < 3; ++i) daily.push_back(quest("d", "q", 9, 0, i < daily_claimed));
    board["daily"] = daily;
    board["bonus"] = {{"reward", 15000}, {"claimed", claimed}, {"ready", ready}};
    return QuestsScreen::bonus_quest(board);
  };
  struct Case {
    const char* what;
    boost::json::object quest;
    bool forced;
    const char* caption;
    gui::Color color;
    bool enabled;
  };
  // The rules in order of strength: claimed gives DONE even when forced; otherwise forced or
  // progress >= goal gives CLAIM; the rest show dots and are disabled. The bonus rows pass their
  // ready flag as forced, so a ready bonus at 0 of 3 can be claimed, and one at 3 of 3 can be
  // claimed without being ready.
  const Case cases[] = {
      {"progress equals goal", quest("a", "a", 3, 3), false, "CLAIM", UiTheme::GOOD, true},
      {"progress above goal", quest("a", "a", 3, 9), false, "CLAIM", UiTheme::GOOD, true},
      {"not done", quest("a", "a", 3, 2), false, "...", UiTheme::PANEL_HI, false},
      {"claimed, whatever the progress", quest("a", "a", 3, 0, true), false, "DONE",
       UiTheme::PANEL_HI, false},
      {"bonus, two claimed, not ready", with_bonus(false, false, 2), false, "...",
       UiTheme::PANEL_HI, false},
      {"bonus, three claimed, not ready", with_bonus(false, false, 3), false, "CLAIM",
       UiTheme::GOOD, true},
      {"bonus ready, none claimed", with_bonus(false, true, 0), true, "CLAIM", UiTheme::GOOD, true},
      {"bonus claimed", with_bonus(true, true, 3), true, "DONE", UiTheme::PANEL_HI, false},
  };
  for (const Case& c : cases) {
    const QuestsScreen::ClaimState state = QuestsScreen::claim_state(c.quest, c.forced);
    // Captions are C strings: STREQ compares the characters, where EQ would compare the pointers.
    EXPECT_STREQ(state.caption, c.caption) << c.what;
    EXPECT_EQ(state.color, c.color) << c.what;
    EXPECT_EQ(state.enabled, c.enabled) << c.what;
  }

  const boost::json::object bonus = with_bonus(false, false, 2);
  EXPECT_EQ(json::get_text(bonus, "id"), "bonus");
  EXPECT_EQ(json::get_text(bonus, "name"), "Finish all 3 daily quests");
  EXPECT_EQ(json::get_int(bonus, "goal"), 3);
  EXPECT_EQ(json::get_int(bonus, "progress"), 2);
  EXPECT_EQ(json::get_int(bonus, "reward"), 15000);

  // A missing record and an empty one both give an empty quest, which the list takes as "no bonus
  // row".
  board.erase("bonus");
  EXPECT_TRUE(QuestsScreen::bonus_quest(board).empty()) << "no bonus record";
  board["bonus"] = boost::json::object();
  EXPECT_TRUE(QuestsScreen::bonus_quest(board).empty()) << "an empty bonus record";
}

TEST(QuestsScreen, CountdownAndLoginTexts) {
  EXPECT_EQ(QuestsScreen::countdown_text(3725), "RESETS IN 01:02:05");
  EXPECT_EQ(QuestsScreen::countdown_text(59), "RESETS IN 00:00:59");
  // Hours are not folded into days: 123 hours stay three digits wide, while shorter ones are
  // padded to two. Zero and negative times give no text at all.
  EXPECT_EQ(QuestsScreen::countdown_text(123 * 3600 + 4 * 60 + 5), "RESETS IN 123:04:05");
  EXPECT_EQ(QuestsScreen::countdown_text(0), "");
  EXPECT_EQ(QuestsScreen::countdown_text(-4), "");

  // The day counts from zero, so day 2 reads as "Day 3". With both fields missing, the line falls
  // back to day 0 and nothing to collect.
  EXPECT_EQ(QuestsScreen::login_line({{"canClaim", false}, {"day", 2}}),
            "Day 3 done. Come back tomorrow.");
  EXPECT_EQ(QuestsScreen::login_line({{"canClaim", true}, {"day", 2}}), "Collect today's reward!");
  EXPECT_EQ(QuestsScreen::login_line({}), "Day 1 done. Come back tomorrow.");
}

TEST(QuestsScreen, ListsTheHeldBoardThenTheFreshOne) {
  FakeNetHarness f;
  store_account();
  // Set before the screen is shown, so the list can be built while the request to /api/me is still
  // unanswered.
  store().set_me(snapshot());
  auto* screen = f.h().show(std::make_unique<QuestsScreen>());
  f.settle();
  ASSERT_EQ(f.server().waiting("/api/me").size(), 1u);
  EXPECT_NE(first_of_kind(*screen, "NavButton"), nullptr);

  // Top to bottom: login row, daily header, three daily rows, bonus, weekly caption, two weekly
  // rows, tip.
  const std::vector<std::string> order = {"DAILY LOGIN",
                                          "DAILY QUESTS",
                                          "Win 3 rounds",
                                          "Play 5 rounds",
                                          "Call GO once",
                                          "Finish all 3 daily quests",
                                          "WEEKLY QUESTS (reset Monday)",
                                          "Win 20 rounds",
                                          "Sweep the floor"};
  // Starts below zero so that even a label at y = 0 passes; from then on each label must be
  // strictly lower than the one before.
  float last_y = -1.0f;
  for (const std::string& text : order) {
    gui::Label* label = shown_label(*screen, text);
    ASSERT_NE(label, nullptr) << text;
    EXPECT_GT(label->canvas_rect().position.y, last_y) << text;
    last_y = label->canvas_rect().position.y;
  }
  EXPECT_NE(shown_label(*screen, "Day 3 done. Come back tomorrow."), nullptr);
  EXPECT_NE(shown_label(*screen,
                        "Quests count rounds in coin rooms (not Practice). Rewards go "
                        "straight to your coins."),
            nullptr);

  gui::Control* won = row_of(*screen, "Win 3 rounds");
  EXPECT_EQ(claim_button(*won)->text(), "CLAIM");
  EXPECT_FALSE(claim_button(*won)->disabled());
  EXPECT_NE(shown_label(*won, "3/3"), nullptr);
  // Small rewards are written in full, while the 15000 of the bonus below is shortened to 15.0K.
  EXPECT_NE(shown_label(*won, "500"), nullptr);
  gui::Control* played = row_of(*screen, "Play 5 rounds");
  EXPECT_EQ(claim_button(*played)->text(), "DONE");
  EXPECT_EQ(shown_label(*played, "Play 5 rounds")->get_color("font_color"), UiTheme::MUTED);
  EXPECT_EQ(shown_label(*won, "Win 3 rounds")->get_color("font_color"), UiTheme::TEXT);
  gui::Control* bonus = row_of(*screen, "Finish all 3 daily quests");
  EXPECT_NE(shown_label(*bonus, "1/3"), nullptr);
  EXPECT_NE(shown_label(*bonus, "15.0K"), nullptr);
  EXPECT_EQ(claim_button(*bonus)->text(), "...");
  EXPECT_TRUE(claim_button(*bonus)->disabled());
  auto* bar = static_cast<gui::ProgressBar*>(
      first_of_kind(*row_of(*screen, "Win 20 rounds"), "ProgressBar"));
  EXPECT_EQ(bar->max(), 20.0);
  EXPECT_EQ(bar->value(), 4.0);
  EXPECT_EQ(claim_button(*row_of(*screen, "Sweep the floor"))->text(), "CLAIM");

  // The fresh snapshot rebuilds the whole list.
  boost::json::object fresh = snapshot(true);
  // The reply differs from the held board in three places: d1 is claimed, the login reward is open
  // and the bonus is empty. Each is checked after the step.
  fresh["login"] = {{"canClaim", true}, {"day", 3}};
  fresh["quests"].as_object()["bonus"] = boost::json::object();
  ASSERT_TRUE(f.server().reply("/api/me", 200, fresh));
  f.h().step();
  EXPECT_NE(shown_label(*screen, "Collect today's reward!"), nullptr);
  // The rows found above belong to the old list, so this one is searched for anew.
  EXPECT_EQ(claim_button(*row_of(*screen, "Win 3 rounds"))->text(), "DONE");
  EXPECT_EQ(shown_label(*screen, "Finish all 3 daily quests"), nullptr) << "empty bonus: no row";
}

TEST(QuestsScreen, FailedRefreshKeepsTheHeldBoard) {
  FakeNetHarness f;
  store_account();
  store().set_me(snapshot());
  auto* screen = f.h().show(std::make_unique<QuestsScreen>());
  f.settle();
  // The text of the error field must reach the toast, while the rows built from the store stay.
  ASSERT_TRUE(f.server().reply("/api/me", 503, {{"error", "Server is resting"}}));
  f.h().step();
  gui::Label* toast = shown_label(*screen, "Server is resting");
  ASSERT_NE(toast, nullptr);
  EXPECT_EQ(toast->get_color("font_color"), UiTheme::BAD);
  EXPECT_NE(shown_label(*screen, "Win 3 rounds"), nullptr);
}

TEST(QuestsScreen, WithoutASnapshotOnlyTheFrameRemains) {
  FakeNetHarness f;
  store_account();
  auto* screen = f.h().show(std::make_unique<QuestsScreen>());
  f.settle();
  // Nothing was put in the store and this reply carries no body, so the screen never gets a board.
  ASSERT_TRUE(f.server().reply("/api/me", 0));
  f.h().step();
  EXPECT_NE(shown_label(*screen, "DAILY LOGIN"), nullptr);
  EXPECT_NE(shown_label(*screen, "DAILY QUESTS"), nullptr);
  EXPECT_NE(shown_label(*screen, "WEEKLY QUESTS (reset Monday)"), nullptr);
  EXPECT_EQ(all_of_kind(screen->list(), "ProgressBar").size(), 0u);
  EXPECT_EQ(all_of_kind(screen->list(), "Panel").size(), 0u) << "no quest rows";
  // 40 frames are more than one countdown period of 30, so at least one update falls within them.
  f.h().step(40);
  EXPECT_EQ(screen->countdown()->text(), "") << "no resets_in, no countdown";
}

TEST(QuestsScreen, ClaimDisablesTheButtonRefreshesThenCelebrates) {
  FakeNetHarness f;
  store_account();
  store().set_me(snapshot());
  auto* screen = f.h().show(std::make_unique<QuestsScreen>());
  f.settle();
  // Answers the opening refresh first, so that the next request to /api/me is the one that follows
  // the claim.
  ASSERT_TRUE(f.server().reply("/api/me", 200, snapshot()));
  f.h().step();

  gui::Button* claim = claim_button(*row_of(*screen, "Win 3 rounds"));
  f.h().sounds().clear();
  f.h().tap(centre_of(*claim));
  // Disabled at once, before the server has answered; this is what stops the second tap below.
  EXPECT_TRUE(claim->disabled());
  EXPECT_EQ(f.h().sounds().effect_stems(), std::vector<std::string>{"select"}) << "the click";
  const auto sent = f.server().waiting("/api/quest/claim");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent.front()->request.method, "POST");
  EXPECT_EQ(json::get_text(json::parse_object(sent.front()->request.body).value(), "id"), "d1");

  f.settle();
  // No rebuild has happened since the row was looked up, so the same button can be tapped again.
  f.h().tap(centre_of(*claim));
  EXPECT_EQ(f.server().count("/api/quest/claim"), 1) << "a second tap sends nothing";

  ASSERT_TRUE(f.server().reply("/api/quest/claim", 200, {{"reward", 500}}));
  f.h().step();
  // The accepted claim is followed by a new /api/me request. Its board has d1 claimed, but the
  // list may only take it over once the popup is closed.
  ASSERT_TRUE(f.server().reply("/api/me", 200, snapshot(true)));
  f.h().step(2);
  ASSERT_NE(shown_label(*screen, "QUEST COMPLETE"), nullptr);
  EXPECT_NE(shown_label(*screen, "+500"), nullptr);
  EXPECT_EQ(claim_button(*row_of(*screen, "Win 3 rounds"))->text(), "CLAIM")
      << "the list shows the state before the claim while the popup is up";

  f.settle();
  f.h().tap(centre_of(*shown_button(*screen, "OK")));
  f.h().step(2);
  EXPECT_EQ(claim_button(*row_of(*screen, "Win 3 rounds"))->text(), "DONE");
  // d1 has joined d2 among the claimed quests, which lifts the bonus from 1/3 to 2/3.
  EXPECT_NE(shown_label(*row_of(*screen, "Finish all 3 daily quests"), "2/3"), nullptr);
}

TEST(QuestsScreen, RefusedClaimToastsAndEnablesTheButtonAgain) {
  FakeNetHarness f;
  store_account();
  boost::json::object held = snapshot();
  // Only one of three daily quests is claimed, so it is the ready flag alone that makes the bonus
  // claimable here.
  held["quests"].as_object()["bonus"].as_object()["ready"] = true;
  store().set_me(held);
  auto* screen = f.h().show(std::make_unique<QuestsScreen>());
  f.settle();

  f.h().tap(centre_of(*claim_button(*row_of(*screen, "Finish all 3 daily quests"))));
  const auto sent = f.server().waiting("/api/quest/claim");
  ASSERT_EQ(sent.size(), 1u);
  // The bonus has no id in the snapshot; this is the one bonus_quest gives it.
  EXPECT_EQ(json::get_text(json::parse_object(sent.front()->request.body).value(), "id"), "bonus");

  // A rebuild while the claim is out (the refresh of the opening) keeps its button disabled.
  ASSERT_TRUE(f.server().reply("/api/me", 200, held));
  f.h().step();
  // This is a new button, so the pending claim has to be remembered outside the button that was
  // tapped.
  EXPECT_TRUE(claim_button(*row_of(*screen, "Finish all 3 daily quests"))->disabled());

  ASSERT_TRUE(f.server().reply("/api/quest/claim", 409, {{"error", "Already claimed"}}));
  f.h().step();
  gui::Label* toast = shown_label(*screen, "Already claimed");
  ASSERT_NE(toast, nullptr);
  EXPECT_EQ(toast->get_color("font_color"), UiTheme::BAD);
  // The single request is the one from the opening; an accepted claim would have sent another.
  EXPECT_EQ(f.server().count("/api/me"), 1) << "no refresh after a refusal";
  gui::Button* again = claim_button(*row_of(*screen, "Finish all 3 daily quests"));
  EXPECT_EQ(again->text(), "CLAIM");
  EXPECT_FALSE(again->disabled());
}

TEST(QuestsScreen, CountdownUpdatesOnEveryThirtiethFrame) {
  FakeNetHarness f;
  store_account();
  store().set_me(snapshot());
  auto* screen = f.h().show(std::make_unique<QuestsScreen>());
  // Steps at least one frame even when the remainder already matches. The frame count does not
  // start at zero for each test, so the tests align to it instead of counting from the opening.
  auto step_to = [&](std::uint64_t remainder) {
    do {
      f.h().step();
    } while (gui::frame_count() % QuestsScreen::COUNTDOWN_EVERY != remainder);
  };
  step_to(0);
  EXPECT_EQ(screen->countdown()->text(), "RESETS IN 01:02:05");
  // 29 frames after a multiple of 30 is one short of the next. The 31 that follow make 60, so the
  // updates at +30 and +60 have both run.
  f.h().step(29);
  EXPECT_EQ(screen->countdown()->text(), "RESETS IN 01:02:05") << "only on multiples of 30";
  f.h().step(31);
  EXPECT_EQ(screen->countdown()->text(), "RESETS IN 01:02:04");

  // A rebuild starts a fresh label, empty until the next multiple of 30, counting from then.
  f.h().run_for(2.0);
  // The reply arrives one frame later, at remainder 6, well away from an update, so the new label
  // can be seen while still empty.
  step_to(5);
  boost::json::object fresh = snapshot();
  fresh["quests"].as_object()["resets_in"] = 100 * 3600;
  ASSERT_TRUE(f.server().reply("/api/me", 200, fresh));
  f.h().step();
  EXPECT_EQ(screen->countdown()->text(), "");
  step_to(0);
  // Had the time been counted from the opening, the two seconds and more since then would already
  // show as 99:59 and some seconds.
  EXPECT_EQ(screen->countdown()->text(), "RESETS IN 100:00:00");
}

TEST(QuestsScreen, LoginRowOpensTheCalendarAndRebuildsAfterIt) {
  FakeNetHarness f;
  store_account();
  store().set_me(snapshot());
  auto* screen = f.h().show(std::make_unique<QuestsScreen>());
  f.settle();
  f.h().sounds().clear();
  // The tap lands on the label, yet it has to reach the row's button beneath.
  f.h().tap(centre_of(*shown_label(*screen, "DAILY LOGIN")));
  EXPECT_TRUE(f.h().sounds().effect_stems().empty()) << "a plain button: no click";
  gui::Button* close = shown_button(*screen, "Close");
  ASSERT_NE(close, nullptr);

  // The snapshot changed meanwhile (the opening's refresh): closing rebuilds from it.
  boost::json::object fresh = snapshot();
  // Day 5 counts from zero, hence the "Day 6" expected after closing.
  fresh["login"] = {{"canClaim", false}, {"day", 5}};
  ASSERT_TRUE(f.server().reply("/api/me", 200, fresh));
  f.settle();
  f.h().tap(centre_of(*close));
  f.h().step(2);
  EXPECT_EQ(shown_button(*screen, "Close"), nullptr);
  EXPECT_NE(shown_label(*screen, "Day 6 done. Come back tomorrow."), nullptr);
}

TEST(QuestsScreen, Captures) {
  // Each pass makes its own harness, so the account and the snapshot are set again. The refresh is
  // left unanswered: the picture shows the held board.
  for (const bool notch : {false, true}) {
    HarnessOptions options;
    if (notch) {
      options.window = {360.0f, 780.0f};
      options.args = {"--fake-notch=44"};
    }
    FakeNetHarness f(options);
    store_account();
    store().set_me(snapshot());
    f.h().show(std::make_unique<QuestsScreen>());
    f.h().run_for(0.6);
    EXPECT_TRUE(
        f.h().capture(ScreenHarness::out_path(notch ? "quests_780_notch.png" : "quests_640.png")));
  }
}

}  // namespace
}  // namespace drovik::test
