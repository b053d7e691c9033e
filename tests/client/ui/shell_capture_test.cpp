// Captures of the shell's pieces, saved for a person to look at: a profile top bar over the
// backdrop, the dock with its badge, a toast and a confirm dialog; and the card widgets. Each also
// checks the few controls that the picture depends on.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/services/store.hpp"
#include "client/services/ui_theme.hpp"
#include "client/ui/nav_button.hpp"
#include "client/widgets/card_fan.hpp"
#include "client/widgets/card_view.hpp"
#include "platform/anim/scheduler.hpp"
#include "platform/gui/label.hpp"
#include "tests/client/support/screen_harness.hpp"
#include "tests/client/support/tree.hpp"
#include "tests/client/ui/probe_screen.hpp"

namespace drovik {
namespace {

using test::ProbeScreen;
using test::ScreenHarness;

const char* const SNAPSHOT = R"({
  "profile": {"name": "Ana", "avatar": 7, "coins": 1234567, "level": 12, "xp": 60, "xp_next": 100},
  "login": {"canClaim": true}
})";

anim::Task<void> ask_to_leave(Screen& screen) {
  std::vector<ConfirmOption> options{{"STAY", UiTheme::GOOD}, {"LEAVE", UiTheme::BAD}};
  co_await screen.confirm("Leave the table?", std::move(options));
}

// Saves "<stem>_bar.png" with the bar, the dock and a toast, then "<stem>.png" with a confirm
// dialog over them.
void capture_shell(const std::vector<std::string>& args, gui::Vec2 window,
                   const std::string& stem) {
  test::HarnessOptions options;
  options.window = window;
  options.args = args;
  ScreenHarness h(options);
  store().set_me(boost::json::parse(SNAPSHOT).as_object());
  auto* screen = h.show(std::make_unique<ProbeScreen>("home", [](ProbeScreen& s) {
    s.top_bar();
    s.nav_dock("home");
  }));
  h.run_for(0.3);
  screen->toast("Can't reach the server. Check your connection.", UiTheme::BAD, 120);
  h.step();
  EXPECT_TRUE(h.capture(ScreenHarness::out_path(stem + "_bar.png")));
  anim::spawn(screen->life(), ask_to_leave(*screen));
  h.run_for(0.2);

  EXPECT_EQ(static_cast<gui::Label*>(screen->top_part("name"))->text(), "LV12 Ana");
  EXPECT_EQ(static_cast<gui::Label*>(screen->top_part("coins"))->text(), "1,234,567");
  std::vector<NavButton*> tabs = test::find_all<NavButton>(*screen);
  ASSERT_EQ(tabs.size(), 5u);
  EXPECT_TRUE(tabs[0]->active);
  EXPECT_TRUE(tabs[2]->badge);
  EXPECT_TRUE(h.capture(ScreenHarness::out_path(stem + ".png")));
}

TEST(ShellCapture, ProfileBarDockToastAndConfirm) {
  capture_shell({}, {720, 1280}, "shell_640");  // twice the pixels, the same canvas
  capture_shell({"--fake-notch=44"}, {360, 780}, "shell_780_notch");
}

TEST(ShellCapture, RewardPopup) {
  test::HarnessOptions options;
  options.window = {720, 1280};
  ScreenHarness h(options);
  auto* screen = h.show(std::make_unique<ProbeScreen>("quests", [](ProbeScreen& s) {
    s.top_bar("QUESTS", "home");
    s.nav_dock("quests");
  }));
  h.run_for(0.3);
  anim::spawn(screen->life(), screen->reward_popup("DAILY BONUS", 1500, "All daily quests done"));
  h.run_for(0.3);  // past the pop-in
  auto* amount =
      test::find_first<gui::Label>(*screen, [](gui::Label& l) { return l.text() == "+1,500"; });
  ASSERT_NE(amount, nullptr);
  EXPECT_EQ(amount->canvas_rect().position.y, 210 + 84);
  EXPECT_TRUE(h.capture(ScreenHarness::out_path("reward_popup.png")));
}

TEST(ShellCapture, CardViewsAndTheFan) {
  test::HarnessOptions options;
  options.window = {720, 1280};
  ScreenHarness h(options);
  auto* screen = h.show(std::make_unique<ProbeScreen>("cards", [](ProbeScreen& s) {
    s.top_bar("CARDS");
    struct Look {
      int id;
      bool glow, picked, dimmed;
      const char* badge;
    };
    const Look looks[] = {
        {0, false, false, false, ""},    {4, true, false, false, ""},
        {8, false, true, false, ""},     {12, false, false, true, ""},
        {40, false, false, false, "x2"}, {-1, false, false, false, ""},
    };
    float x = 16;
    for (const Look& look : looks) {
      auto view = CardView::make(look.id, 1.5);
      view->glow = look.glow;
      view->picked = look.picked;
      view->dimmed = look.dimmed;
      view->badge = look.badge;
      view->set_position({x, 70});
      s.add_child(std::move(view));
      x += 56;
    }
    auto small = CardView::make(44, 1.0);
    small->set_position({16, 160});
    small->badge = "3";
    s.add_child(std::move(small));
    CardFan::add_to(s, {180, 380});
  }));
  h.run_for(0.4);
  std::vector<CardView*> views = test::find_all<CardView>(*screen);
  ASSERT_EQ(views.size(), 12u);  // six looks, one small card, five in the fan
  EXPECT_TRUE(views[0]->uses_high_res());
  EXPECT_FALSE(views[6]->uses_high_res());
  EXPECT_GT(views[1]->pulse(), 0.0);
  EXPECT_EQ(views[0]->pulse(), 0.0);
  EXPECT_TRUE(h.capture(ScreenHarness::out_path("card_views.png")));
}

// Numbers and codes in the body face at 16 (its digits drawn for that size) beside the letters
// they were mistaken for, and a wrapped small caption: looked at zoomed in.
TEST(ShellCapture, BodyDigitsAndWrappedSmallText) {
  test::HarnessOptions options;
  options.window = {720, 1280};
  ScreenHarness h(options);
  const char* const lines[] = {"Win with 5 points", "Crane753", "0123456789", "3 8 5 S 2 Z B 0 O",
                               "CODE 2Z5S-83B0"};
  auto* screen = h.show(std::make_unique<ProbeScreen>("digits", [&](ProbeScreen& s) {
    float y = 20;
    for (const char* text : lines) {
      auto label = ui_theme().label(text);
      label->set_position({16, y});
      s.add_child(std::move(label));
      y += 24;
    }
    auto caption = ui_theme().label(
        "3 players. Each round deals 7 cards to each player; bots play empty seats.", 8,
        UiTheme::MUTED, true);
    caption->set_autowrap(true);
    caption->set_rect({16, y + 8, 200, 0});
    s.add_child(std::move(caption));
  }));
  h.run_for(0.2);
  for (const char* text : lines) {
    EXPECT_NE(
        test::find_first<gui::Label>(*screen, [&](gui::Label& l) { return l.text() == text; }),
        nullptr);
  }
  EXPECT_TRUE(h.capture(ScreenHarness::out_path("body_digits.png")));
}

}  // namespace
}  // namespace drovik
