/*
 * Checks the login calendar by running it as a coroutine on a bare Screen, with a scripted API
 * behind the network service. CalendarTest::open() stores the player record, shows a screen,
 * spawns the calendar on that screen's life and steps a frame so its tiles can be found. The
 * shared "ended" flag tells whether the calendar finished by itself or was dropped with its
 * screen. The captures build their own harness for each size and leave the calendar open.
 */
#include <gtest/gtest.h>

#include "client/services/net.hpp"
#include "client/services/store.hpp"
#include "client/ui/login_calendar.hpp"
#include "client/ui/screen.hpp"
#include "platform/anim/scheduler.hpp"
#include "platform/json/loose.hpp"
#include "tests/client/ui/lobby_fixture.hpp"

namespace drovik::test {
namespace {

namespace js = boost::json;

// Runs the calendar on a bare screen and notes when it has ended.
anim::Task<> open_calendar(Screen& screen, std::shared_ptr<bool> ended) {
  // The flag is set only if the calendar returns. The coroutine holds its own share of it, but the
  // screen is a plain reference, so the task has to be spawned on that screen's life.
  co_await screen.login_calendar();
  *ended = true;
}

class CalendarTest : public ::testing::Test {
 protected:
  // The harness is a member, so it is already built when this body runs and its network service
  // can be replaced.
  CalendarTest() {
    api = std::make_shared<FakeApi>();
    install_fake_api(api);
    store().data["account"] = {{"id", "p1"}, {"token", "t1"}};
  }

  // The record must be stored before the calendar is spawned, as the tiles are drawn from it. A
  // second call shows a new screen and repoints the member, so pointers taken from the earlier
  // screen must not be used again.
  void open(const js::object& me) {
    store().set_me(me);
    screen = h.show(std::make_unique<Screen>());
    h.run_for(0.3);
    anim::spawn(screen->life(), open_calendar(*screen, ended));
    h.step();
  }

  ScreenHarness h;
  std::shared_ptr<FakeApi> api;
  Screen* screen = nullptr;
  std::shared_ptr<bool> ended = std::make_shared<bool>(false);
};

TEST_F(CalendarTest, TileStates) {
  struct Case {
    const char* what;
    js::object login;
    int today;          // the tile that reads "TODAY", -1 for none
    int past_before;    // tiles before this are past
    bool today_ticked;  // today's tile carries the check mark
    const char* button;
  };
  // Days count from 0 and a missing day reads as 0. Day 7 lies past the last tile, index 6, so no
  // tile is today and all seven are past. The button is "Collect" exactly when canClaim is true.
  const Case cases[] = {
      {"empty record", {}, 0, 0, true, "Close"},
      {"day 3, claim due", {{"day", 3}, {"canClaim", true}}, 3, 3, false, "Collect"},
      {"day 3, claimed", {{"day", 3}, {"canClaim", false}}, 3, 3, true, "Close"},
      {"day beyond the cycle", {{"day", 7}, {"canClaim", true}}, -1, 7, false, "Collect"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    open({{"login", c.login}});
    const auto tiles = find_all<LoginDayTile>(*screen);
    ASSERT_EQ(tiles.size(), 7u);
    for (int d = 0; d < 7; ++d) {
      const LoginDayTile& tile = *tiles[static_cast<std::size_t>(d)];
      const bool is_today = d == c.today;
      EXPECT_EQ(tile.today(), is_today) << d;
      EXPECT_EQ(label_with(const_cast<LoginDayTile&>(tile), "TODAY") != nullptr, is_today) << d;
      // With day 3 claimed, tiles 0 to 2 are past by position and tile 3 by its check mark. With
      // the claim still due, tile 3 is not past.
      const bool past = d < c.past_before || (is_today && c.today_ticked);
      EXPECT_EQ(tile.past(), past) << d;
      // A collected day other than today fades; today never does.
      EXPECT_FLOAT_EQ(tile.opacity(), past && !is_today ? 0.55f : 1.0f) << d;
    }
    EXPECT_NE(button_with(*screen, c.button), nullptr);
  }
}

TEST_F(CalendarTest, DefaultCycleTextsAndLayout) {
  open({});
  EXPECT_NE(label_with(*screen, "DAILY LOGIN"), nullptr);
  EXPECT_NE(label_with(*screen, "0 days total \xC2\xB7 0 in a row"), nullptr);
  const auto tiles = find_all<LoginDayTile>(*screen);
  ASSERT_EQ(tiles.size(), 7u);
  const char* rewards[] = {"10.0K", "15.0K", "20.0K", "25.0K", "30.0K", "40.0K", "100.0K"};
  for (std::size_t d = 0; d < 7; ++d) {
    EXPECT_NE(label_with(*tiles[d], rewards[d]), nullptr) << d;
    // Four tiles fill the first row and three the second, which is shifted by 38, about half the
    // 77 step, to sit centred. Tile 5 is column 1 of row 1, so x is 14 + 77 + 38 = 129 and y is 54
    // + 88 = 142.
    const float column = static_cast<float>(d % 4);
    const float row = static_cast<float>(d / 4);
    EXPECT_FLOAT_EQ(tiles[d]->position().x, 14.0f + column * 77.0f + row * 38.0f) << d;
    EXPECT_FLOAT_EQ(tiles[d]->position().y, 54.0f + row * 88.0f) << d;
    EXPECT_FLOAT_EQ(tiles[d]->size().x, 72.0f);
    EXPECT_FLOAT_EQ(tiles[d]->size().y, 82.0f);
    // Tile 0 is left out because an empty record makes it today, and it reads "TODAY".
    if (d > 0) {
      EXPECT_NE(label_with(*tiles[d], "DAY " + std::to_string(d + 1)), nullptr);
    }
  }
  // The panel sits 140 + mid below the safe top.
  const gui::Control* card = tiles[0]->parent();
  EXPECT_FLOAT_EQ(card->canvas_rect().position.y,
                  static_cast<float>(screen->T + 140.0 + screen->mid));
  EXPECT_FLOAT_EQ(card->size().x, 332.0f);
  EXPECT_FLOAT_EQ(card->size().y, 324.0f);

  // Closing ends the calendar without talking to the server, so the request log stays empty.
  h.tap(centre_of(*button_with(*screen, "Close")));
  h.step();
  EXPECT_TRUE(*ended);
  EXPECT_TRUE(find_all<LoginDayTile>(*screen).empty());
  EXPECT_EQ(api->requests.size(), 0u);
}

TEST_F(CalendarTest, CollectClaimsOnceThenShowsTheRepliesDayInThePopup) {
  open({{"login", {{"day", 2}, {"canClaim", true}, {"total", 9}, {"streak", 4}}}});
  EXPECT_NE(label_with(*screen, "9 days total \xC2\xB7 4 in a row"), nullptr);
  // Holding the reply keeps the claim in flight, so the second tap lands while the first is still
  // waiting and must not send another.
  api->hold = true;
  gui::Button* collect = button_with(*screen, "Collect");
  ASSERT_NE(collect, nullptr);
  h.tap(centre_of(*collect));
  h.tap(centre_of(*collect));
  EXPECT_EQ(api->count("POST /api/login/claim"), 1);
  EXPECT_TRUE(collect->disabled());
  EXPECT_FALSE(*ended);

  ASSERT_EQ(api->requests.back().body, "{}");
  // Scripted before the release because the claim's answer sets off this refresh. Its canClaim of
  // false is what the last check finds in the store.
  api->reply("GET /api/me", 200, js::object{{"login", {{"day", 2}, {"canClaim", false}}}});
  // Day 6 differs from the stored day 2 on purpose: the popup must read "DAY 7", from the reply,
  // and not "DAY 3", from the record.
  api->reply("POST /api/login/claim", 200,
             js::object{{"day", 6}, {"reward", 100000}, {"streak", 7}});
  api->release_held();
  h.run_for(0.2);
  EXPECT_TRUE(*ended);
  EXPECT_EQ(api->count("GET /api/me"), 1);
  EXPECT_TRUE(find_all<LoginDayTile>(*screen).empty());
  EXPECT_NE(label_with(*screen, "DAY 7 REWARD"), nullptr);
  EXPECT_NE(label_with(*screen, "+100,000"), nullptr);
  EXPECT_NE(label_with(*screen, "Streak: 7 days"), nullptr);
  EXPECT_FALSE(json::get_flag(json::get_object(store().me, "login"), "canClaim"));
}

// The HTML body holds no error text to show, so the toast falls back to the status code. No
// refresh follows, and the stored record still says the reward can be claimed.
TEST_F(CalendarTest, RefusedClaimToastsClosesAndDoesNotRefresh) {
  open({{"login", {{"canClaim", true}}}});
  api->reply_raw("POST /api/login/claim", 500, "<html>oops</html>");
  h.tap(centre_of(*button_with(*screen, "Collect")));
  h.run_for(0.2);
  EXPECT_TRUE(*ended);
  EXPECT_TRUE(find_all<LoginDayTile>(*screen).empty());
  gui::Label* toast = label_with(*screen, "Something went wrong (500)");
  ASSERT_NE(toast, nullptr);
  EXPECT_EQ(toast->get_color("font_color"), UiTheme::BAD);
  EXPECT_EQ(api->count("GET /api/me"), 0);
  EXPECT_TRUE(json::get_flag(json::get_object(store().me, "login"), "canClaim"));
}

TEST_F(CalendarTest, EndsWhenItsScreenGoes) {
  open({{"login", {{"canClaim", true}}}});
  // The old screen goes here and the member still points at it, so the checks below read only the
  // flag and the request log.
  h.show(std::make_unique<Screen>());
  h.step(2);
  EXPECT_FALSE(*ended);  // its chain was dropped with the screen, never resumed
  EXPECT_EQ(api->requests.size(), 0u);
}

void capture_calendar(HarnessOptions options, const std::string& file) {
  ScreenHarness h(std::move(options));
  store().set_me({{"profile", {{"coins", 1234}}},
                  {"login", {{"day", 3}, {"canClaim", true}, {"total", 11}, {"streak", 3}}}});
  Screen* screen = h.show(std::make_unique<Screen>());
  screen->top_bar();
  auto ended = std::make_shared<bool>(false);
  anim::spawn(screen->life(), open_calendar(*screen, ended));
  h.run_for(0.5);
  // The panel keeps to the middle of the band, whatever its height.
  const auto tiles = find_all<LoginDayTile>(*screen);
  // Guards the tiles[0] access below. A failed ASSERT returns from this helper alone, so the
  // caller's loop still goes on to the next size.
  ASSERT_FALSE(tiles.empty());
  EXPECT_FLOAT_EQ(tiles[0]->parent()->canvas_rect().position.y,
                  static_cast<float>(screen->T + 140.0 + screen->mid));
  EXPECT_TRUE(h.capture(ScreenHarness::out_path(file)));
}

TEST(CalendarCapture, Captures) {
  for (const CaptureSize& size : CAPTURE_SIZES) {
    capture_calendar(window_of(size.height, size.notch),
                     std::string("calendar_") + size.suffix + ".png");
  }
}

}  // namespace
}  // namespace drovik::test
