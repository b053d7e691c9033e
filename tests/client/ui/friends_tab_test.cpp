// The rooms screen's FRIENDS tab: a private table opened in a room the player can afford, a code
// typed or pasted in any case, look-alike characters refused before any call, and the server's
// refusals shown in BAD.

#include <gtest/gtest.h>

#include <string>

#include "client/game/table_screen.hpp"
#include "client/services/invite_code.hpp"
#include "client/services/store.hpp"
#include "client/ui/onboard_screen.hpp"
#include "client/ui/rooms_screen.hpp"
#include "client/ui/touch_scroll.hpp"
#include "platform/gui/box_container.hpp"
#include "platform/gui/line_edit.hpp"
#include "platform/json/loose.hpp"
#include "tests/client/ui/lobby_fixture.hpp"

namespace drovik::test {
namespace {

namespace js = boost::json;

// One row of the faked GET /api/rooms reply. The stake ends up in the button's text ("100 /
// point", or "FREE" for 0), and the minimum decides whether the player's coins earn the room a
// button at all.
js::object room(const char* id, const char* name, std::int64_t stake, std::int64_t min) {
  return {{"id", id}, {"name", name}, {"mode", 3}, {"stake", stake}, {"min", min}};
}

// Members are built before the constructor body runs, so the fake API is installed with the
// harness already in place. Tests call open() first and then act on the screen it returns.
class FriendsTab : public ::testing::Test {
 protected:
  FriendsTab() {
    api = std::make_shared<FakeApi>();
    install_fake_api(api);
    // A plain Screen stands in for the table, so opening one only changes the current screen,
    // whose args the tests then read.
    register_screen("table", [] { return std::make_unique<Screen>(); });
  }

  // The coins and the rooms reply are set before the screen is shown, because it works from both
  // as it loads. The harness takes ownership of the screen, so the returned pointer is only
  // borrowed.
  RoomsScreen* open(std::int64_t coins) {
    store().set_me({{"profile", {{"coins", coins}}}});
    // With 5,000 coins the minimums of 3,000 and 0 are within reach and 30,000 is not, so two of
    // these three rooms can be offered.
    api->reply("GET /api/rooms", 200,
               js::object{{"rooms", js::array{room("dv-rookie", "Rookie Table", 100, 3000),
                                              room("dv-pro", "Pro Table", 1000, 30000),
                                              room("practice", "Practice", 0, 0)}}});
    auto* screen = h.show(std::make_unique<RoomsScreen>(), {{"tab", "friends"}});
    h.run_for(0.3);
    gui::Button* tab = button_with(*screen, "FRIENDS");
    // EXPECT and a null check, since gtest's ASSERT macros only work in functions returning void.
    EXPECT_NE(tab, nullptr);
    if (tab) h.tap(centre_of(*tab));
    return screen;
  }

  // Types into the code field as a player (or a paste) would, then presses JOIN.
  void enter_code(RoomsScreen& screen, const std::string& text) {
    // The field must already be in the tree, so call this only after open().
    gui::LineEdit* field = find_all<gui::LineEdit>(screen).front();
    // Emptied first so that a second call replaces the earlier code instead of adding to it; the
    // tap then puts the focus here for push_text.
    field->set_text("");
    h.tap(centre_of(*field));
    h.root().push_text(text);
    h.step();
    gui::Button* join = button_with(screen, "JOIN");
    // A failed ASSERT leaves only this helper; the calling test carries on.
    ASSERT_NE(join, nullptr);
    // The tap goes to a point on the canvas, so the button has to be scrolled into view before its
    // centre is taken.
    scroll_into_sight(h, *join);
    h.tap(centre_of(*join));
    h.run_for(0.2);
  }

  ScreenHarness h;
  std::shared_ptr<FakeApi> api;
};

TEST_F(FriendsTab, ListsTheAffordableRoomsTheCodeFieldAndItsHelpLast) {
  RoomsScreen* screen = open(5000);
  // The four tabs share the width.
  const float w = button_with(*screen, "DROVIK 3P")->size().x;
  // The first tab's width is the yardstick, so this proves the widths equal without fixing a
  // number.
  for (const auto& tab : RoomsScreen::TABS)
    EXPECT_FLOAT_EQ(button_with(*screen, tab.label)->size().x, w) << tab.label;
  EXPECT_NE(label_with(*screen, "OPEN A TABLE"), nullptr);
  EXPECT_NE(button_with(*screen, "Rookie Table  -  100 / point"), nullptr);
  EXPECT_NE(button_with(*screen, "Practice  -  FREE"), nullptr);
  EXPECT_EQ(button_with(*screen, "Pro Table  -  1,000 / point"), nullptr);  // 30,000 needed
  EXPECT_NE(label_with(*screen, "JOIN WITH A CODE"), nullptr);
  const gui::VBoxContainer& list = *find_all<gui::VBoxContainer>(*screen).front();
  // The cast gives null when the last child is not a label, so the ASSERT below checks the kind of
  // control as well as its place.
  auto* help = dynamic_cast<gui::Label*>(list.children().back().get());
  ASSERT_NE(help, nullptr);
  EXPECT_EQ(help->text(), RoomsScreen::TABS[3].help);

  gui::Button* practice = button_with(*screen, "Practice  -  FREE");
  h.tap(centre_of(*practice));
  // Stops here if no table opened, since the args read next would then be the rooms screen's own.
  ASSERT_NE(h.main().current(), screen);
  EXPECT_EQ(json::get_text(h.main().current()->args, "room"), "practice");
  EXPECT_TRUE(json::get_flag(h.main().current()->args, "private"));
}

// The checker is first tried alone on each spelling, then through the screen, where a refused code
// must cost no request and a good one must be sent in its cleaned form.
TEST_F(FriendsTab, CodesAreReadAsPlayersTypeThemAndLookAlikesAreRefusedAtOnce) {
  // Each case fills either the code or the problem and leaves the other empty, and both are
  // compared, so a refused code must also come back blank.
  struct Case {
    const char* typed;
    const char* code;     // sent to the server
    const char* problem;  // else shown in BAD
  };
  // Case, spaces and hyphens are forgiven, and from a link only the join value is taken: "acd-efg"
  // becomes ACDEFG. A refusal names the character in upper case, so "acdefs" complains of S.
  // "ACD?FG" has the right length and fails on its question mark, while "ACDEF" fails on having
  // five characters.
  const Case cases[] = {
      {"acd-efg", "ACDEFG", ""},
      {" KMN PQR ", "KMNPQR", ""},
      {"http://127.0.0.1:8787/?join=tuv347", "TUV347", ""},
      {"ACDEF0", "",
       "Codes never use 0: it looks like another character. Check the code with your friend."},
      {"acdefs", "",
       "Codes never use S: it looks like another character. Check the code with your friend."},
      {"ACDEF", "", "A code has 6 letters and digits."},
      {"ACD?FG", "", "A code has only letters and digits."},
      {"", "", "Enter the code of your friend's table."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    const InviteCheck check = check_invite_code(c.typed);
    EXPECT_EQ(check.code, c.code);
    EXPECT_EQ(check.problem, c.problem);
  }

  RoomsScreen* screen = open(5000);
  // A successful reply is ready before the bad code goes in, so a request sent by mistake would be
  // counted and would open the table.
  api->reply("POST /api/match", 200,
             js::object{{"table", "dv-rookie-9"}, {"code", "ACDEFG"}, {"room", "dv-rookie"}});
  enter_code(*screen, "ACDEF8");
  gui::Label* refused = label_with(
      *screen,
      "Codes never use 8: it looks like another character. Check the code with your friend.");
  ASSERT_NE(refused, nullptr);
  EXPECT_EQ(refused->get_color("font_color"), UiTheme::BAD);
  EXPECT_EQ(api->count("POST /api/match"), 0);

  enter_code(*screen, "acd efg");
  ASSERT_EQ(api->count("POST /api/match"), 1);
  // Compared as parsed JSON, so spacing and key order in the body do not matter.
  EXPECT_EQ(js::parse(api->requests.back().body), (js::object{{"code", "ACDEFG"}}));
  ASSERT_NE(h.main().current(), screen);
  // The player typed only a code; the room comes from the server's reply.
  EXPECT_EQ(json::get_text(h.main().current()->args, "room"), "dv-rookie");
  EXPECT_EQ(json::get_text(h.main().current()->args, "code"), "ACDEFG");
}

// The server's error text must reach the player word for word, and a refused join must leave the
// rooms screen open.
TEST_F(FriendsTab, TheServersRefusalsAppearInBad) {
  const char* refusals[] = {
      "No table is open with that code. Check it with your friend: a code stops working when its "
      "table closes.",
      "That table is full.", "You need at least 30,000 coins for this table."};
  for (const char* refusal : refusals) {
    SCOPED_TRACE(refusal);
    RoomsScreen* screen = open(5000);
    api->reply("POST /api/match", 409, js::object{{"error", refusal}});
    // A well-formed code, so it passes the local check and the refusal can only come from the
    // reply.
    enter_code(*screen, "MNPQRT");
    EXPECT_EQ(h.main().current(), screen);
    gui::Label* toast = label_with(*screen, refusal);
    ASSERT_NE(toast, nullptr);
    EXPECT_EQ(toast->get_color("font_color"), UiTheme::BAD);
  }
}

// Against the real server: its rooms listed, a wrong code answered with its refusal; captured at
// the shortest and a tall screen.
TEST(FriendsLive, ListsTheServersRoomsAndRefusesAWrongCode) {
  for (const CaptureSize& size : CAPTURE_SIZES) {
    // Exact comparison works here because 640 and 800 have exact float values.
    if (size.height != 640.0f && size.height != 800.0f) continue;
    SCOPED_TRACE(size.suffix);
    LiveLobby lobby(window_of(size.height, size.notch));
    ScreenHarness& h = lobby.harness();
    lobby.sign_in("Friendly");
    // Replaces the client's snapshot so that 50,000 coins bring the Pro table into the list while
    // the Master table stays out.
    store().set_me({{"profile", {{"coins", 50000}, {"name", "Friendly"}, {"level", 2}}}});
    auto* screen = h.show(std::make_unique<RoomsScreen>(), {{"tab", "friends"}});
    // The rooms arrive from a server in real time, so the test polls for a button instead of
    // running a fixed number of frames.
    ASSERT_TRUE(lobby.run_until([&] { return button_with(*screen, "Practice  -  FREE"); }));
    EXPECT_NE(button_with(*screen, "Rookie Table  -  100 / point"), nullptr);
    EXPECT_NE(button_with(*screen, "Pro Table  -  1,000 / point"), nullptr);
    EXPECT_EQ(button_with(*screen, "Master Table  -  10,000 / point"), nullptr);
    h.run_for(0.5);
    EXPECT_TRUE(
        h.capture(ScreenHarness::out_path(std::string("rooms_friends_") + size.suffix + ".png")));

    gui::LineEdit* field = find_all<gui::LineEdit>(*screen).front();
    scroll_into_sight(h, *field);
    h.tap(centre_of(*field));
    h.root().push_text("mnp-qrt");
    h.step();
    h.tap(centre_of(*button_with(*screen, "JOIN")));
    const std::string refusal =
        "No table is open with that code. Check it with your friend: a code stops working when "
        "its table closes.";
    ASSERT_TRUE(lobby.run_until([&] { return label_with(*screen, refusal) != nullptr; }));
    EXPECT_EQ(label_with(*screen, refusal)->get_color("font_color"), UiTheme::BAD);
    EXPECT_EQ(h.main().current(), screen);
  }
}

// A link to a friends' table opened with no account yet: the onboarding makes one, then the
// FRIENDS tab joins the table at once and the table screen shows its code and its host.
TEST(FriendsLive, ALinkLeadsThroughTheOnboardingStraightToTheTable) {
  LiveLobby lobby;
  ScreenHarness& h = lobby.harness();
  store().data["autotest"] = true;
  // new_player() returns the player's credentials, which the call below passes on so that the
  // table is opened in this player's name.
  const std::string host = lobby.server().new_player("Hostess");
  auto opened = lobby.server().call(
      "POST", "/api/match", js::serialize(js::object{{"room", "dv-rookie"}, {"private", true}}),
      host);
  ASSERT_EQ(opened.status, 200) << opened.text;
  const std::string code(opened.json["code"].as_string());
  std::string typed;  // as a friend might type it from the link
  for (char c : code) typed.push_back(static_cast<char>(std::tolower(c)));

  auto* onboard = h.show(std::make_unique<OnboardScreen>(), {{"join", typed}});
  h.run_for(0.3);
  h.tap(centre_of(onboard->start_button()));
  TableScreen* table = nullptr;
  // The pointer is looked up again on each poll, since other screens come first and the cast gives
  // null for them. An empty snapshot means no table state has arrived yet. The limit is 10 seconds
  // because an account must be made before the join.
  ASSERT_TRUE(lobby.run_until(
      [&] {
        table = dynamic_cast<TableScreen*>(h.main().current());
        return table && !table->snapshot().empty();
      },
      10.0));
  const js::object& invite = json::get_object(table->snapshot().state(), "invite");
  EXPECT_EQ(json::get_text(invite, "code"), code);
  // The host opened the table and holds seat 0, so the joining player gets seat 1.
  EXPECT_EQ(json::get_int(invite, "host"), 0);
  EXPECT_EQ(table->snapshot().seat_name(0), "Hostess");
  EXPECT_EQ(table->snapshot().me(), 1);
  h.run_for(0.5);
  EXPECT_TRUE(h.capture(ScreenHarness::out_path("table_friends_joined_640.png")));
}

}  // namespace
}  // namespace drovik::test
