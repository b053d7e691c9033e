/*
 * Checks what the home screen shows and opens, first with canned replies and then against a
 * running server. The fixture stores an account, and open_home() queues the snapshot and the rooms
 * before it shows the screen and runs enough frames for both to be drawn. The snapshot lives in
 * the global store(), so whatever a test puts there shapes the next screen as well. Layout is
 * measured in a separate harness for each window size. The live tests poll with run_until(),
 * because their replies arrive in real time.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "client/services/net.hpp"
#include "client/services/store.hpp"
#include "client/ui/home_screen.hpp"
#include "client/ui/login_calendar.hpp"
#include "client/ui/onboard_screen.hpp"
#include "client/widgets/card_fan.hpp"
#include "platform/core/platform_info.hpp"
#include "platform/gui/range.hpp"
#include "platform/json/loose.hpp"
#include "tests/client/ui/lobby_fixture.hpp"

namespace drovik::test {
namespace {

namespace js = boost::json;

// The name is built from the id, so "dv-a" appears on the screen as "dv-a room". The defaults
// describe an ordinary room at 100 a point that people can join.
js::object room(const char* id, int mode, std::int64_t min, std::int64_t stake = 100,
                bool bots_only = false) {
  return {{"id", id},     {"name", std::string(id) + " room"},
          {"mode", mode}, {"stake", stake},
          {"min", min},   {"bots_only", bots_only}};
}

js::object profile_with(std::int64_t coins) {
  return {{"name", "Tess"}, {"avatar", 2}, {"coins", coins}, {"level", 3}};
}

// A quest counts as ready to claim when its progress has reached the goal and it is not yet
// claimed.
js::object quest(const char* name, int progress, int goal, bool claimed) {
  return {{"id", name},   {"name", name},  {"progress", progress},
          {"goal", goal}, {"reward", 500}, {"claimed", claimed}};
}

class HomeTest : public ::testing::Test {
 protected:
  HomeTest() {
    api = std::make_shared<FakeApi>();
    install_fake_api(api);
    store().data["account"] = {{"id", "p1"}, {"token", "t1"}};
    // Keeps the login calendar from opening by itself over the controls the tests want to tap.
    store().data["autotest"] = true;
  }

  // Both replies are in place before the screen asks for them. A test may call this again to get a
  // fresh screen with new data, as the loops over cases do.
  HomeScreen* open_home(const js::object& me, const js::array& rooms) {
    api->reply("GET /api/me", 200, me);
    api->reply("GET /api/rooms", 200, js::object{{"rooms", rooms}});
    HomeScreen* home = h.show(std::make_unique<HomeScreen>());
    h.run_for(0.3);
    return home;
  }

  ScreenHarness h;
  std::shared_ptr<FakeApi> api;
};

TEST_F(HomeTest, EmptySnapshotShowsNoRewardsAndTheGenericSubtitle) {
  api->hold = true;  // the snapshot held from before is all the screen has
  HomeScreen* home = h.show(std::make_unique<HomeScreen>());
  h.run_for(0.3);
  EXPECT_FALSE(on_screen(home->login_button()));
  EXPECT_FALSE(on_screen(home->refill_button()));
  EXPECT_EQ(home->quick_subtitle().text(), "3-player Drovik");
  // The cast is unchecked and relies on the coins part being a label. Without a profile it shows
  // dots rather than a zero.
  EXPECT_EQ(static_cast<gui::Label*>(home->top_part("coins"))->text(), "...");
  EXPECT_NE(label_with(home->quest_box(), "TODAY'S QUESTS"), nullptr);
  for (const auto& text : label_texts(home->quest_box())) {
    EXPECT_EQ(text.find("TO CLAIM"), std::string::npos) << text;
  }
}

TEST_F(HomeTest, RedrawShowsTheSnapshotsRewardsQuestsAndClaimCount) {
  // Four things are claimable here: the login, "Win 3 rounds", "Win 20" and the bonus. "Play 5
  // rounds" is unfinished, "Call GO" is already claimed, and the refill is left out of the count
  // although it is ready.
  const js::object me = {
      {"profile", profile_with(12000)},
      {"login", {{"canClaim", true}, {"day", 2}}},
      {"refill", {{"ready", true}, {"amount", 5000}, {"left", 2}}},
      {"quests",
       {{"daily", js::array{quest("Win 3 rounds", 3, 3, false), quest("Play 5 rounds", 2, 5, false),
                            quest("Call GO", 1, 1, true)}},
        {"weekly", js::array{quest("Win 20", 20, 20, false)}},
        {"bonus", {{"ready", true}, {"reward", 3000}, {"claimed", false}}}}}};
  HomeScreen* home =
      open_home(me, js::array{room("dv-rookie", 3, 3000, 100), room("dv-pro", 3, 30000, 1000)});

  EXPECT_TRUE(on_screen(home->login_button()));
  EXPECT_TRUE(on_screen(home->refill_button()));
  EXPECT_EQ(home->refill_button().text(), "FREE REFILL +5,000 (2 left today)");
  // 12,000 coins are exactly four times the rookie room's minimum of 3,000, while the pro room
  // would take 120,000. The two escaped bytes are the UTF-8 form of the middle dot.
  EXPECT_EQ(home->quick_subtitle().text(), "dv-rookie room \xC2\xB7 100/pt");
  // Login, one finished daily, one finished weekly and the bonus: more than the lines shown.
  gui::Label* count = label_with(home->quest_box(), "4 TO CLAIM >");
  ASSERT_NE(count, nullptr);
  EXPECT_EQ(count->get_color("font_color"), UiTheme::GOOD);

  // The two colours vary separately: a claimed quest mutes its name, while the count turns GOOD as
  // soon as the goal is reached.
  struct Line {
    const char* name;
    const char* count;
    gui::Color name_color;
    gui::Color count_color;
  };
  const Line lines[] = {{"Win 3 rounds", "3/3", UiTheme::TEXT, UiTheme::GOOD},
                        {"Play 5 rounds", "2/5", UiTheme::TEXT, UiTheme::MUTED},
                        {"Call GO", "OK", UiTheme::MUTED, UiTheme::GOOD}};
  float last_y = 0.0f;
  for (const Line& line : lines) {
    gui::Label* name = label_with(home->quest_box(), line.name);
    gui::Label* done = nullptr;
    // Checked before the inner loop, which reads this label's position.
    ASSERT_NE(name, nullptr) << line.name;
    for (gui::Label* l : find_all<gui::Label>(home->quest_box())) {
      // The count is matched by height as well as text, so that it belongs to this quest. The
      // window runs from 1 unit above the name to 20 below, less than the 26 between lines, so a
      // neighbouring line cannot match.
      if (l->text() == line.count && l->position().y > name->position().y - 1.0f &&
          l->position().y < name->position().y + 20.0f) {
        done = l;
      }
    }
    ASSERT_NE(done, nullptr) << line.count;
    EXPECT_EQ(name->get_color("font_color"), line.name_color) << line.name;
    EXPECT_EQ(done->get_color("font_color"), line.count_color) << line.count;
    EXPECT_LE(name->size().x, 200.0f);
    // Clipped to its rectangle, so the rectangle must hold the line.
    EXPECT_GE(name->size().y, static_cast<float>(name->get_font_size("font_size"))) << line.name;
    // Zero means there is no earlier line yet, so the spacing is checked from the second line on.
    if (last_y > 0.0f) {
      EXPECT_FLOAT_EQ(name->position().y - last_y, 26.0f);
    }
    last_y = name->position().y;
  }
  const auto bars = find_all<gui::ProgressBar>(home->quest_box());
  // One bar for each daily line, the claimed one included. Index 1 is "Play 5 rounds", hence a
  // maximum of 5 and a value of 2.
  ASSERT_EQ(bars.size(), 3u);
  EXPECT_EQ(bars[1]->max(), 5.0);
  EXPECT_EQ(bars[1]->value(), 2.0);
  EXPECT_FLOAT_EQ(bars[1]->size().x, 70.0f);
}

// Where the parts of the home screen stand on the canvas for one window: the tops, and the
// bottoms of the controls that stack above the quests panel.
struct HomeLayout {
  double mid = 0.0;
  float logo = 0.0f, fan = 0.0f, login = 0.0f, quick = 0.0f, row = 0.0f, refill = 0.0f;
  float login_end = 0.0f, quick_end = 0.0f, row_end = 0.0f, refill_end = 0.0f;
  float quests = 0.0f, quests_end = 0.0f, dock_top = 0.0f;
};

// The window size is fixed when a harness is built, so each measurement gets its own harness and
// fake API. The reply makes both the login reward and the refill available, because those buttons
// are hidden otherwise and the tightest layout has them all.
HomeLayout measure_home(HarnessOptions options) {
  ScreenHarness h(std::move(options));
  auto api = std::make_shared<FakeApi>();
  install_fake_api(api);
  store().data["account"] = {{"id", "p1"}, {"token", "t1"}};
  store().data["autotest"] = true;
  api->reply("GET /api/me", 200,
             js::object{{"profile", profile_with(100)},
                        {"login", {{"canClaim", true}}},
                        {"refill", {{"ready", true}, {"amount", 5000}, {"left", 3}}}});
  HomeScreen* home = h.show(std::make_unique<HomeScreen>());
  h.run_for(0.3);
  const auto top_of = [](const gui::Control& c) { return c.canvas_rect().position.y; };
  // The lower edge is the canvas top plus the control's own height, so tops and ends can be
  // compared in the same coordinates.
  const auto end_of = [](const gui::Control& c) { return c.canvas_rect().position.y + c.size().y; };
  const gui::Button& row = *button_with(*home, "MATGO 1v1");
  HomeLayout out;
  out.mid = home->mid;
  // The version label stands for the logo's position.
  out.logo = top_of(*label_with(*home, "v" + core::app_version()));
  out.fan = top_of(*find_all<CardFan>(*home).at(0));
  out.login = top_of(home->login_button());
  out.login_end = end_of(home->login_button());
  out.quick = top_of(home->quick_button());
  out.quick_end = end_of(home->quick_button());
  out.row = top_of(row);
  out.row_end = end_of(row);
  out.refill = top_of(home->refill_button());
  out.refill_end = end_of(home->refill_button());
  out.quests = top_of(home->quest_box());
  out.quests_end = end_of(home->quest_box());
  out.dock_top = static_cast<float>(home->T + home->H - Screen::NAV_H);
  // The panel keeps one size in every window; only its place changes.
  EXPECT_FLOAT_EQ(home->quest_box().size().x, 332.0f);
  EXPECT_FLOAT_EQ(home->quest_box().size().y, 110.0f);
  return out;
}

TEST(HomeLayout, TallerAndShorterBandsShareMidAndTheQuestsHangFromTheDock) {
  // The expected mid is half of what the usable height has beyond 640. At 720 that is 80 / 2 = 40.
  // The notch windows lose 78 units in all, so 780 leaves 702 and gives 31, and 700 leaves 622 and
  // gives -9.
  struct Case {
    float height;
    bool notch;
    double mid;
  };
  // The 622-unit band (700 with the notch) is the shortest that is checked for overlaps.
  const Case cases[] = {{640.0f, false, 0.0},
                        {720.0f, false, 40.0},
                        {800.0f, false, 80.0},
                        {780.0f, true, 31.0},
                        {700.0f, true, -9.0}};
  // Filled by the first case, the 640 window without a notch, which therefore has to stay first:
  // the later cases are compared with it.
  HomeLayout base;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.height << (c.notch ? " with notch" : ""));
    const HomeLayout at = measure_home(window_of(c.height, c.notch));
    // An ASSERT, because every position expected below is worked out from mid.
    ASSERT_EQ(at.mid, c.mid);
    if (c.mid == 0.0 && !c.notch) base = at;
    const float top = c.notch ? 44.0f : 0.0f;  // everything also moves down by the inset
    // Each part moves by its own share of mid. In the 780 window with the notch, the fan stands 44
    // + 0.6 * 31 = 62.6 units lower than in the base, and the logo 44 + 0.4 * 31 = 56.4.
    const auto shifted = [&](float from, double share) {
      return from + top + static_cast<float>(share * c.mid);
    };
    EXPECT_FLOAT_EQ(at.logo, shifted(base.logo, 0.4));
    EXPECT_FLOAT_EQ(at.fan, shifted(base.fan, 0.6));
    EXPECT_FLOAT_EQ(at.login, shifted(base.login, 0.6));
    EXPECT_FLOAT_EQ(at.quick, shifted(base.quick, 1.0));
    EXPECT_FLOAT_EQ(at.row, shifted(base.row, 1.0));
    EXPECT_FLOAT_EQ(at.refill, shifted(base.refill, 1.0));
    // The panel's 110 units plus a gap of 8, whatever the window's height: it follows the dock and
    // not mid.
    EXPECT_FLOAT_EQ(at.dock_top - at.quests, 118.0f);
    // Nothing overlaps, from the daily-login button down to the dock.
    EXPECT_LE(at.login_end, at.quick);
    EXPECT_LE(at.quick_end, at.row);
    EXPECT_LE(at.row_end, at.refill);
    EXPECT_LE(at.refill_end, at.quests);
    EXPECT_LE(at.quests_end, at.dock_top);
  }
}

// The choice is the room with the highest minimum that the player's coins cover four times over.
// If none qualifies, it is the cheapest room of that mode.
TEST_F(HomeTest, BestRoomRule) {
  open_home({{"profile", profile_with(0)}}, {});
  struct Case {
    const char* what;
    std::int64_t coins;
    js::array rooms;
    int mode;
    const char* expected;  // "" = no room
  };
  // With 25,000 coins, dv-c needs 4 * 5,000 = 20,000 and fits, while dv-d would need 80,000; the
  // shuffled list shows that order does not decide this. With 10 coins the answer is still dv-a,
  // so a returned room is not necessarily one the player can enter.
  const Case cases[] = {
      {"the 25,000-coin example", 25000,
       js::array{room("dv-d", 3, 20000), room("dv-a", 3, 0), room("dv-c", 3, 5000),
                 room("dv-b", 3, 1000)},
       3, "dv-c"},
      {"exactly four times a minimum", 20000,
       js::array{room("dv-a", 3, 1000), room("dv-c", 3, 5000), room("dv-d", 3, 20000)}, 3, "dv-c"},
      {"below every minimum: the cheapest", 10,
       js::array{room("dv-b", 3, 5000), room("dv-a", 3, 3000)}, 3, "dv-a"},
      {"bots only is never chosen", 1000000,
       js::array{room("dv-a", 3, 1000), room("practice", 3, 0, 0, true),
                 room("dv-bots", 3, 2000, 100, true)},
       3, "dv-a"},
      {"the mode filters", 1000000, js::array{room("dv-a", 3, 1000), room("mg-a", 2, 3000)}, 2,
       "mg-a"},
      {"equal minimums: the later in the server's order", 50000,
       js::array{room("dv-first", 3, 5000), room("dv-second", 3, 5000), room("dv-x", 3, 90000)}, 3,
       "dv-second"},
      {"no candidates", 50000, js::array{room("mg-a", 2, 0)}, 3, ""},
  };
  for (const Case& c : cases) {
    // best_room() is given only the rooms and the mode; the coins come from the store's snapshot.
    store().set_me({{"profile", profile_with(c.coins)}});
    // With no candidate the result has no id, which reads as an empty string and matches the last
    // case.
    EXPECT_EQ(json::get_text(HomeScreen::best_room(c.rooms, c.mode), "id"), c.expected) << c.what;
  }
}

TEST_F(HomeTest, PlayButtonsOpenTheTableOrExplainTheCoins) {
  register_screen("table", [] { return std::make_unique<Screen>(); });
  // Each case names either a room or a toast. An empty room means the tap must leave the player on
  // the home screen.
  struct Case {
    const char* what;
    std::int64_t coins;
    bool refill_ready;
    js::array rooms;
    int mode;
    const char* room;   // the table's room, or "" when a toast is expected
    const char* toast;  // the toast's text
  };
  // 3,000 and 2,999 sit on either side of the fallback rooms' coin limit. In the last case dv-b
  // wins because 4 * 6,000 = 24,000 is within 25,000. A ready refill changes the advice given to a
  // player without enough coins.
  const Case cases[] = {
      {"no rooms, enough coins: the three-player fallback", 3000, false, {}, 3, "dv-rookie", ""},
      {"no rooms, enough coins: the matgo fallback", 3000, false, {}, 2, "mg-rookie", ""},
      {"no rooms, too few coins",
       2999,
       false,
       {},
       3,
       "",
       "Not enough coins. Try the Practice table or come back tomorrow."},
      {"too few coins with a refill ready", 100, true, js::array{room("dv-a", 3, 3000)}, 3, "",
       "Out of coins: grab a free refill first"},
      {"the best room", 25000, false,
       js::array{room("dv-a", 3, 3000), room("dv-b", 3, 6000), room("dv-c", 3, 30000)}, 3, "dv-b",
       ""},
  };
  for (const Case& c : cases) {
    // A new home screen for each case, since the one before may have ended on the table.
    HomeScreen* home = open_home(
        {{"profile", profile_with(c.coins)}, {"refill", {{"ready", c.refill_ready}}}}, c.rooms);
    h.run_for(0.3);  // past the input guard
    h.tap(centre_of(c.mode == 2 ? *button_with(*home, "MATGO 1v1") : home->quick_button()));
    // Tests the first character, so this branch runs only when a room is expected.
    if (*c.room) {
      ASSERT_NE(h.main().current(), home) << c.what;
      EXPECT_EQ(json::get_text(h.main().current()->args, "room"), c.room) << c.what;
    } else {
      EXPECT_EQ(h.main().current(), home) << c.what;
      gui::Label* toast = label_with(*home, c.toast);
      ASSERT_NE(toast, nullptr) << c.what;
      EXPECT_EQ(toast->get_color("font_color"), UiTheme::BAD);
    }
  }
}

// No coins and an empty room list would stop the other play buttons, so reaching the table shows
// that practice depends on neither.
TEST_F(HomeTest, PracticeOpensThePracticeTableWithoutACoinCheck) {
  register_screen("table", [] { return std::make_unique<Screen>(); });
  HomeScreen* home = open_home({{"profile", profile_with(0)}}, {});
  h.tap(centre_of(*button_with(*home, "PRACTICE")));
  ASSERT_NE(h.main().current(), home);
  EXPECT_EQ(json::get_text(h.main().current()->args, "room"), "practice");
}

TEST_F(HomeTest, QuestPanelTapOpensQuestsSilently) {
  register_screen("quests", [] { return std::make_unique<Screen>(); });
  HomeScreen* home = open_home({{"profile", profile_with(0)}}, {});
  // Drops the sounds made while the screen opened, so that only those from the tap are looked at.
  h.sounds().clear();
  h.tap(centre_of(home->quest_box()));
  EXPECT_NE(h.main().current(), home);
  EXPECT_TRUE(h.sounds().effect_stems().empty());
}

TEST_F(HomeTest, OtherRefreshFailuresToastAndKeepTheOldSnapshot) {
  // Stands for a snapshot loaded earlier. The refill button and the 777 coins must survive the
  // failed refresh.
  store().set_me({{"profile", profile_with(777)}, {"refill", {{"ready", true}, {"amount", 10}}}});
  api->reply("GET /api/me", 500, js::object{{"error", "Database is taking a nap"}});
  api->reply("GET /api/rooms", 200, js::object{{"rooms", js::array{room("dv-a", 3, 100)}}});
  HomeScreen* home = h.show(std::make_unique<HomeScreen>());
  h.run_for(0.3);
  EXPECT_EQ(h.main().current(), home);
  gui::Label* toast = label_with(*home, "Database is taking a nap");
  ASSERT_NE(toast, nullptr);
  EXPECT_EQ(toast->get_color("font_color"), UiTheme::BAD);
  EXPECT_TRUE(on_screen(home->refill_button()));
  // The rooms reply is used although the snapshot request failed: 777 coins cover four times
  // dv-a's minimum of 100.
  EXPECT_EQ(home->quick_subtitle().text(), "dv-a room \xC2\xB7 100/pt");
}

TEST_F(HomeTest, CalendarOpensByItselfOnlyWithoutAutotest) {
  const js::object due = {{"profile", profile_with(100)}, {"login", {{"canClaim", true}}}};
  // Overrides the value set by the fixture for the first half of the test.
  store().data["autotest"] = false;
  HomeScreen* home = open_home(due, {});
  EXPECT_FALSE(find_all<LoginDayTile>(*home).empty());

  store().data["autotest"] = true;
  home = open_home(due, {});
  EXPECT_TRUE(find_all<LoginDayTile>(*home).empty());
  // The button still opens it.
  h.tap(centre_of(home->login_button()));
  h.step(2);
  // The calendar has one tile for each of seven days.
  EXPECT_EQ(find_all<LoginDayTile>(*home).size(), 7u);
}

TEST_F(HomeTest, RefillClaimsOnceShowsThePopupAndRedraws) {
  const js::object ready = {{"profile", profile_with(0)},
                            {"refill", {{"ready", true}, {"amount", 5000}, {"left", 2}}}};
  HomeScreen* home = open_home(ready, {});
  // Held only after the screen has loaded. The claim then stays unanswered, so the second tap
  // lands while the first request is still open.
  api->hold = true;
  h.tap(centre_of(home->refill_button()));
  h.tap(centre_of(home->refill_button()));
  EXPECT_EQ(api->count("POST /api/refill"), 1);
  EXPECT_TRUE(home->refill_button().disabled());

  // Both replies are set before release_held(), so the held claim and any reload after it find the
  // new figures: 5,000 coins, one refill left and none ready.
  api->reply("POST /api/refill", 200, js::object{{"reward", 5000}, {"left", 1}});
  api->reply("GET /api/me", 200,
             js::object{{"profile", profile_with(5000)},
                        {"refill", {{"ready", false}, {"amount", 5000}, {"left", 1}}}});
  api->release_held();
  h.run_for(0.3);
  EXPECT_NE(label_with(*home, "FREE REFILL"), nullptr);
  EXPECT_NE(label_with(*home, "+5,000"), nullptr);
  EXPECT_NE(label_with(*home, "1 left today"), nullptr);
  h.tap(centre_of(*button_with(*home, "OK")));
  h.step(2);
  EXPECT_FALSE(on_screen(home->refill_button()));
  // The button is hidden but enabled again, so it will work the next time a refill is ready.
  EXPECT_FALSE(home->refill_button().disabled());
}

TEST_F(HomeTest, RefusedRefillToastsAndEnablesTheButton) {
  HomeScreen* home =
      open_home({{"profile", profile_with(0)}, {"refill", {{"ready", true}, {"amount", 1}}}}, {});
  api->reply("POST /api/refill", 409, js::object{{"error", "No refills left today"}});
  h.tap(centre_of(home->refill_button()));
  h.run_for(0.2);
  EXPECT_NE(label_with(*home, "No refills left today"), nullptr);
  // The snapshot still says a refill is ready, so the button stays on screen and must accept
  // another try.
  EXPECT_FALSE(home->refill_button().disabled());
  EXPECT_TRUE(on_screen(home->refill_button()));
}

// ---- against the real server

std::string read_file(const std::string& path) {
  // A file that cannot be opened gives an empty string rather than an error.
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(HomeLive, RejectedAccountIsDroppedAndOnboardingOpensWithoutAToast) {
  LiveLobby lobby;
  ScreenHarness& h = lobby.harness();
  // An account the server does not know. It is saved to disk along with a name and a volume, so
  // the test can tell dropping the account from wiping the whole record.
  store().data["account"] = {{"id", "ghost"}, {"token", "not-a-token"}};
  store().data["name"] = "Kept";
  store().data["music"] = 0.25;
  store().save();
  HomeScreen* home = h.show(std::make_unique<HomeScreen>());
  // The old pointer is only compared, not followed, because the screen may be gone once another
  // one is current.
  ASSERT_TRUE(lobby.run_until([&] { return h.main().current() != home; }));
  EXPECT_NE(dynamic_cast<OnboardScreen*>(h.main().current()), nullptr);
  EXPECT_FALSE(network().has_account());
  // Read back from disk, which shows that the removal was saved and not just made in memory.
  const auto saved = json::parse_object(read_file(store().path()));
  ASSERT_TRUE(saved);
  EXPECT_TRUE(json::get_object(*saved, "account").empty());
  EXPECT_EQ(json::get_text(*saved, "name"), "Kept");
  EXPECT_EQ(json::get_float(*saved, "music"), 0.25);
  h.step(2);
  for (auto* box : find_all<gui::PanelContainer>(*h.main().current())) {
    // With no known text to search for, a toast is recognised by the depth its panel is drawn at.
    EXPECT_NE(box->depth(), Screen::TOAST_DEPTH) << "a toast was shown";
  }
}

TEST(HomeLive, LoadsTheSnapshotAndRoomsThenClaimsFromTheCalendar) {
  LiveLobby lobby;
  ScreenHarness& h = lobby.harness();
  lobby.sign_in("Livia");
  HomeScreen* home = h.show(std::make_unique<HomeScreen>());
  // This test leaves autotest alone and relies on the calendar opening by itself once the snapshot
  // reports a login reward due.
  ASSERT_TRUE(lobby.run_until([&] { return !find_all<LoginDayTile>(*home).empty(); }))
      << "a fresh account has its first login reward due";
  EXPECT_NE(home->quick_subtitle().text(), "3-player Drovik");
  // Taken after the snapshot has arrived and before the claim, so the later difference is the
  // login reward alone.
  const int before = store().claimable();

  h.run_for(0.3);
  h.tap(centre_of(*button_with(*home, "Collect")));
  ASSERT_TRUE(lobby.run_until([&] { return label_with(*home, "DAY 1 REWARD") != nullptr; }));
  h.step(2);
  // Redrawn beneath the popup: the login button is gone and the count dropped by one.
  EXPECT_TRUE(find_all<LoginDayTile>(*home).empty());
  EXPECT_FALSE(on_screen(home->login_button()));
  EXPECT_EQ(store().claimable(), before - 1);
  EXPECT_NE(label_with(*home, "Streak: 1 days"), nullptr);
}

// Returns void so that ASSERT can be used; a failure ends this capture and the caller goes on to
// the next size.
void capture_home(HarnessOptions options, const std::string& file) {
  LiveLobby lobby(std::move(options));
  ScreenHarness& h = lobby.harness();
  lobby.sign_in("Captain");
  store().data["autotest"] = true;
  HomeScreen* home = h.show(std::make_unique<HomeScreen>());
  // The subtitle leaves its fallback text once the rooms have arrived.
  ASSERT_TRUE(lobby.run_until([&] { return home->quick_subtitle().text() != "3-player Drovik"; }));
  // Everything a redraw can show at once, to see that it all fits.
  js::object me = store().me;
  // Changes only the client's copy of the snapshot, so the refill button appears without the
  // server granting one.
  me["refill"] = {{"ready", true}, {"amount", 5000}, {"left", 3}};
  store().set_me(me);
  // The changed snapshot is drawn by an explicit call, as no reply is on its way to trigger one.
  home->redraw();
  h.run_for(0.5);
  EXPECT_TRUE(h.capture(ScreenHarness::out_path(file)));
}

TEST(HomeLive, Captures) {
  for (const CaptureSize& size : CAPTURE_SIZES) {
    // Every size starts its own server, harness and account, so nothing carries over from one
    // picture to the next.
    capture_home(window_of(size.height, size.notch), std::string("home_") + size.suffix + ".png");
  }
}

}  // namespace
}  // namespace drovik::test
