// The quests, leaderboard and more screens against a real server.
#include <gtest/gtest.h>

#include "client/services/store.hpp"
#include "client/ui/home_screen.hpp"
#include "client/ui/leaderboard_screen.hpp"
#include "client/ui/more_screen.hpp"
#include "client/ui/quests_screen.hpp"
#include "platform/gui/line_edit.hpp"
#include "platform/json/loose.hpp"
#include "tests/client/ui/held_replies.hpp"

namespace drovik::test {
namespace {

HarnessOptions notched() {
  HarnessOptions options;
  options.window = {360.0f, 780.0f};
  options.args = {"--fake-notch=44"};
  return options;
}

TEST(LiveQuests, ShowsTheServersBoardAndCollectsTheLoginReward) {
  LiveHarness live;
  live.sign_in();
  auto* screen = live.h().show(std::make_unique<QuestsScreen>());
  // The record stays empty until the server's reply is in; the extra frame after this lets the
  // screen draw it.
  ASSERT_TRUE(live.run_until([&] { return !store().me.empty(); }));
  live.h().step();

  // These are references into store().me, used only before the claim below, since a refresh that
  // replaces the record would leave them dangling. The login record is fetched anew after the
  // claim for the same reason.
  const boost::json::object& board = json::get_object(store().me, "quests");
  const boost::json::array& daily = json::get_list(board, "daily");
  const boost::json::array& weekly = json::get_list(board, "weekly");
  ASSERT_FALSE(daily.empty());
  for (const auto* list : {&daily, &weekly}) {
    for (const auto& quest : *list) {
      const std::string name = json::get_text(json::to_object(quest), "name");
      EXPECT_NE(shown_label(*screen, name), nullptr) << name;
    }
  }
  live.h().run_for(0.6);
  EXPECT_EQ(screen->countdown()->text(),
            QuestsScreen::countdown_text(json::get_int(board, "resets_in")))
      << "a fresh board counts down from its own resets_in";

  ASSERT_NE(shown_label(*screen, "Collect today's reward!"), nullptr);
  // Tapping the label is enough to open the calendar, whose Collect button sends the claim.
  live.h().tap(centre_of(*shown_label(*screen, "DAILY LOGIN")));
  gui::Button* collect = shown_button(*screen, "Collect");
  ASSERT_NE(collect, nullptr);
  live.h().tap(centre_of(*collect));
  // The popup's OK button marks the end of the round trip, so the reminder and the login line are
  // checked only after it appears.
  ASSERT_TRUE(live.run_until([&] { return shown_button(*screen, "OK") != nullptr; }));
  EXPECT_EQ(shown_label(*screen, "Collect today's reward!"), nullptr);
  EXPECT_NE(shown_label(*screen, QuestsScreen::login_line(json::get_object(store().me, "login"))),
            nullptr);
  EXPECT_TRUE(live.h().capture(ScreenHarness::out_path("quests_live_640.png")));
}

TEST(LiveRank, ListsThePlayersWithTheOwnLine) {
  LiveHarness live(notched());
  // A second account gives the list someone other than the signed-in player, and its name is what
  // the wait below looks for.
  live.server().new_player("Hana");
  live.sign_in("Tester");
  auto* screen = live.h().show(std::make_unique<RankScreen>());
  live.h().run_for(0.3);
  live.h().tap(centre_of(*shown_button(*screen, "RICHEST")));
  ASSERT_TRUE(live.run_until([&] { return shown_label(screen->list(), "Hana") != nullptr; }));
  EXPECT_NE(shown_label(screen->list(), "Tester"), nullptr);
  // A prefix test: rfind from position 0 can match only at the start. The rank and the amount come
  // from the server, so they are left open.
  EXPECT_EQ(screen->own_line().text().rfind("YOU: #", 0), 0u) << screen->own_line().text();
  EXPECT_TRUE(live.h().capture(ScreenHarness::out_path("rank_live_780_notch.png")));
}

TEST(LiveMore, ACodeFromThisDeviceRestoresTheAccount) {
  LiveHarness live;
  live.sign_in("Mover");
  // Copied out of the store before the restore, so the comparison at the end is against the id
  // from before it.
  const std::string id = json::get_text(json::get_object(store().data, "account"), "id");
  auto* screen = live.h().show(std::make_unique<MoreScreen>());
  live.h().run_for(0.3);
  scroll_into_sight(live.h(), screen->get_code_button());
  live.h().tap(centre_of(screen->get_code_button()));
  ASSERT_TRUE(live.run_until([&] { return !screen->code_label().text().empty(); }));
  EXPECT_TRUE(live.h().capture(ScreenHarness::out_path("more_live_640.png")));

  // The spaces on both sides check that a code pasted untidily is still accepted.
  screen->code_field().set_text(" " + screen->code_label().text() + " ");
  scroll_into_sight(live.h(), screen->restore_button());
  live.h().tap(centre_of(screen->restore_button()));
  // Success shows as the home screen taking over. From then on the test reads the store and no
  // longer touches the MoreScreen pointer.
  ASSERT_TRUE(live.run_until(
      [&] { return dynamic_cast<HomeScreen*>(live.h().main().current()) != nullptr; }));
  // The same id shows that the code led back to the existing account and not to a new one.
  EXPECT_EQ(json::get_text(json::get_object(store().data, "account"), "id"), id);
  EXPECT_EQ(json::get_text(store().profile(), "name"), "Mover");
}

}  // namespace
}  // namespace drovik::test
