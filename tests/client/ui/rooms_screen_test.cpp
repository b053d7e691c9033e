/*
 * Tests the room list: how a room and the player's coins become a card, how the tabs filter, and
 * what taps and drags do. Most tests use a fixture with a fake API; its open helper sets the coins
 * and the reply, shows the screen and runs it briefly. The last test fills the list from a live
 * lobby instead, checks the layout and saves pictures. The helpers find controls by walking the
 * tree from the scroll to its list and cards, so they depend on how the screen nests and orders
 * them.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "client/services/net.hpp"
#include "client/services/store.hpp"
#include "client/ui/rooms_screen.hpp"
#include "client/ui/touch_scroll.hpp"
#include "platform/gui/box_container.hpp"
#include "platform/gui/texture_rect.hpp"
#include "platform/json/loose.hpp"
#include "tests/client/ui/lobby_fixture.hpp"

namespace drovik::test {
namespace {

namespace js = boost::json;

// The id does double duty: its prefix decides the tab, and "Room " plus the id is the name by
// which the tests recognise a card.
js::object room(const char* id, std::int64_t stake, std::int64_t min, int mode = 3) {
  return {{"id", id},
          {"name", std::string("Room ") + id},
          {"mode", mode},
          {"stake", stake},
          {"min", min}};
}

// The screen must already hold a scroll, since front() of an empty vector is undefined.
TouchScroll& scroll_of(RoomsScreen& screen) {
  return *find_all<TouchScroll>(screen).front();
}

// The list inside the scroll: the room cards, then the tab's help text.
gui::VBoxContainer& list_of(RoomsScreen& screen) {
  return *find_all<gui::VBoxContainer>(scroll_of(screen)).front();
}

// Goes from key to label to button. An unknown key throws, so a typo in a test ends it with a
// clear message.
gui::Button& tab_of(RoomsScreen& screen, const std::string& key) {
  for (const auto& tab : RoomsScreen::TABS) {
    if (key == tab.key) return *button_with(screen, tab.label);
  }
  throw std::logic_error("no tab " + key);
}

// The key of the tab drawn as chosen.
std::string active_tab(RoomsScreen& screen) {
  // The accent background is the only sign used here; an empty string means no tab has it.
  for (const auto& tab : RoomsScreen::TABS) {
    if (tab_of(screen, tab.key).get_style("normal").bg == UiTheme::ACCENT) return tab.key;
  }
  return "";
}

// The cards of the list, in order.
std::vector<gui::Button*> cards_of(RoomsScreen& screen) {
  std::vector<gui::Button*> out;
  // The list also holds labels, the help text and the loading line; the cast drops them. The
  // pointers last only until the list is rebuilt.
  for (const auto& c : list_of(screen).children()) {
    if (auto* card = dynamic_cast<gui::Button*>(c.get())) out.push_back(card);
  }
  return out;
}

// The lock is known by its place and size: the last texture of the card, 24 wide and less than 10
// from the top. The emptiness check comes first because back() needs an element.
bool has_lock(gui::Button& card) {
  return !find_all<gui::TextureRect>(card).empty() &&
         find_all<gui::TextureRect>(card).back()->position().y < 10.0f &&
         find_all<gui::TextureRect>(card).back()->size().x == 24.0f;
}

class RoomsTest : public ::testing::Test {
 protected:
  RoomsTest() {
    api = std::make_shared<FakeApi>();
    install_fake_api(api);
    // A plain Screen stands in for the table, so opening a room changes the current screen and
    // nothing else.
    register_screen("table", [] { return std::make_unique<Screen>(); });
  }

  // Coins and reply are in place before the screen is shown, because it reads them as it opens.
  // Each call shows a new screen, so use the pointer just returned.
  RoomsScreen* open(const js::array& rooms, std::int64_t coins, js::object args = {}) {
    store().set_me({{"profile", {{"coins", coins}}}});
    api->reply("GET /api/rooms", 200, js::object{{"rooms", rooms}});
    auto* screen = h.show(std::make_unique<RoomsScreen>(), std::move(args));
    h.run_for(0.3);
    return screen;
  }

  ScreenHarness h;
  std::shared_ptr<FakeApi> api;
};

TEST_F(RoomsTest, CardsShowAffordabilityEdgeAndTexts) {
  struct Case {
    const char* what;
    js::object room;
    std::int64_t coins;
    bool affordable;
    bool gold_edge;
    std::vector<std::string> texts;
    gui::Color min_color;
  };
  js::object seated = room("dv-s", 100, 0);
  seated["online"] = 1;
  seated["desc"] = "Friendly folk";
  // The cases sit on the limits. Coins equal to the minimum are enough (3000 for 3000), one less
  // is not (2999). The gold edge is absent at a stake of 9,999 and present at 10,000, but only
  // when the room is affordable: the stake of 100,000 with 5 coins gets none. Stakes are written
  // in full, while large minimums are shortened to 300.0K and 3.0M.
  const Case cases[] = {
      {"no minimum and free",
       room("dv-a", 0, 0),
       0,
       true,
       false,
       {"Room dv-a", "FREE", "NO MINIMUM", "bots ready", ""},
       UiTheme::MUTED},
      {"coins exactly the minimum",
       room("dv-b", 9999, 3000),
       3000,
       true,
       false,
       {"9,999 / point", "MIN 3,000"},
       UiTheme::MUTED},
      {"one coin short", room("dv-c", 100, 3000), 2999, false, false, {"MIN 3,000"}, UiTheme::BAD},
      {"high stake affordable",
       room("dv-d", 10000, 300000),
       300000,
       true,
       true,
       {"10,000 / point", "MIN 300.0K"},
       UiTheme::MUTED},
      {"high stake unaffordable",
       room("dv-e", 100000, 3000000),
       5,
       false,
       false,
       {"100,000 / point", "MIN 3.0M"},
       UiTheme::BAD},
      {"someone seated", seated, 0, true, false, {"1 playing", "Friendly folk"}, UiTheme::MUTED},
  };
  for (const Case& c : cases) {
    // Adds the case's name to any failure below, as all cases share the same checks.
    SCOPED_TRACE(c.what);
    RoomsScreen* screen = open(js::array{c.room}, c.coins);
    const auto cards = cards_of(*screen);
    ASSERT_EQ(cards.size(), 1u);
    gui::Button& card = *cards[0];
    EXPECT_FLOAT_EQ(card.size().y, 78.0f);
    EXPECT_EQ(has_lock(card), !c.affordable);
    const gui::StyleBox look = card.get_style("normal");
    EXPECT_EQ(look.bg, gui::Color::hex(c.affordable ? "#24365a" : "#1a2238"));
    EXPECT_EQ(look.border, c.gold_edge ? UiTheme::darken(UiTheme::GOLD, 0.3f) : UiTheme::INK);
    EXPECT_EQ(card.get_style("hover").bg,
              UiTheme::lighten(gui::Color::hex(c.affordable ? "#24365a" : "#1a2238"), 0.08f));
    for (const auto& text : c.texts) EXPECT_NE(label_with(card, text), nullptr) << text;
    gui::Label* name = label_with(card, json::get_text(c.room, "name"));
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->get_color("font_color"), c.affordable ? UiTheme::TEXT : UiTheme::MUTED);
    // The minimum is found by its wording, since its label is either "MIN" with an amount or "NO
    // MINIMUM". It turns red only when the coins fall short.
    for (gui::Label* l : find_all<gui::Label>(card)) {
      if (l->text().starts_with("MIN") || l->text() == "NO MINIMUM") {
        EXPECT_EQ(l->get_color("font_color"), c.min_color);
      }
    }
  }
}

TEST_F(RoomsTest, TabsFilterByIdPrefixAndEndWithTheirHelp) {
  const js::array rooms = {room("dv-rookie", 100, 3000), room("mg-rookie", 100, 3000, 2),
                           room("dv-pro", 1000, 30000), room("practice", 0, 0)};
  struct Case {
    js::object args;
    const char* active;
    std::vector<std::string> ids;
  };
  // Without a tab, or with one that does not exist, the screen falls back to "dv". The expected
  // rooms keep the order of the reply, so rookie comes before pro.
  const Case cases[] = {
      {{}, "dv", {"Room dv-rookie", "Room dv-pro"}},
      {{{"tab", ""}}, "dv", {"Room dv-rookie", "Room dv-pro"}},
      {{{"tab", "mg"}}, "mg", {"Room mg-rookie"}},
      {{{"tab", "practice"}}, "practice", {"Room practice"}},
      {{{"tab", "nope"}}, "dv", {"Room dv-rookie", "Room dv-pro"}},
  };
  for (const Case& c : cases) {
    RoomsScreen* screen = open(rooms, 100000, c.args);
    EXPECT_EQ(active_tab(*screen), c.active);
    for (const auto& tab : RoomsScreen::TABS) {
      EXPECT_EQ(tab_of(*screen, tab.key).get_style("normal").bg,
                tab.key == std::string(c.active) ? UiTheme::ACCENT : UiTheme::PANEL_HI)
          << tab.key;
    }
    const auto cards = cards_of(*screen);
    ASSERT_EQ(cards.size(), c.ids.size()) << c.active;
    for (std::size_t i = 0; i < cards.size(); ++i) {
      EXPECT_NE(label_with(*cards[i], c.ids[i]), nullptr) << c.ids[i];
    }
    // The help text has to be the last child, after the cards; the cast also proves that it is a
    // label.
    auto* help = dynamic_cast<gui::Label*>(list_of(*screen).children().back().get());
    ASSERT_NE(help, nullptr);
    for (const auto& tab : RoomsScreen::TABS) {
      if (c.active == std::string(tab.key)) {
        EXPECT_EQ(help->text(), tab.help);
      }
    }
  }

  // Switching tabs rebuilds from the rooms already loaded.
  RoomsScreen* screen = open(rooms, 100000);
  // Counted here rather than fixed, as each open above has fetched the rooms too.
  const int fetched = api->count("GET /api/rooms");
  h.tap(centre_of(tab_of(*screen, "mg")));
  EXPECT_EQ(active_tab(*screen), "mg");
  EXPECT_EQ(cards_of(*screen).size(), 1u);
  EXPECT_EQ(api->count("GET /api/rooms"), fetched);

  // A tab without rooms shows only its help text.
  screen->show_rooms(js::array{room("dv-only", 100, 0)});
  EXPECT_EQ(list_of(*screen).child_count(), 1u);
}

TEST_F(RoomsTest, FailedOrEmptyListKeepsLoadingOnEveryTab) {
  api->reply("GET /api/rooms", 503, js::object{{"error", "Lobby is closed"}});
  store().set_me({{"profile", {{"coins", 10}}}});
  auto* screen = h.show(std::make_unique<RoomsScreen>());
  h.run_for(0.3);
  EXPECT_NE(label_with(*screen, "Lobby is closed"), nullptr);
  for (const char* key : {"dv", "mg", "practice"}) {
    h.tap(centre_of(tab_of(*screen, key)));
    // The loading line and the help text. The count is asserted first so that child 0 surely
    // exists.
    ASSERT_EQ(list_of(*screen).child_count(), 2u) << key;
    EXPECT_EQ(static_cast<gui::Label*>(list_of(*screen).child(0))->text(), "Loading rooms...");
  }
}

TEST_F(RoomsTest, TapsOpenAffordableRoomsAndExplainLockedOnes) {
  // 5000 coins cover the minimum of 3000 but not that of 30000. The locked card is tapped first,
  // because opening a room leaves this screen.
  RoomsScreen* screen =
      open(js::array{room("dv-rookie", 100, 3000), room("dv-pro", 1000, 30000)}, 5000);
  auto cards = cards_of(*screen);
  h.sounds().clear();
  h.tap(centre_of(*cards[1]));
  EXPECT_EQ(h.main().current(), screen);
  EXPECT_EQ(h.sounds().effect_stems(),
            std::vector<std::string>{"cancel_alt"});  // the "error" event
  gui::Label* toast = label_with(*screen, "You need 30,000 coins to sit here");
  ASSERT_NE(toast, nullptr);
  EXPECT_EQ(toast->get_color("font_color"), UiTheme::BAD);

  h.sounds().clear();
  h.tap(centre_of(*cards[0]));
  // From here on the old screen is only compared by address, never followed.
  ASSERT_NE(h.main().current(), screen);
  // The room's id is handed to the next screen through its args.
  EXPECT_EQ(json::get_text(h.main().current()->args, "room"), "dv-rookie");
  EXPECT_EQ(h.sounds().effect_stems(), std::vector<std::string>{"confirm"});
}

TEST_F(RoomsTest, ADragAcrossTheCardsScrollsAndOpensNothing) {
  js::array rooms;
  // Eight cards of 78 are 624 high even without gaps, meant to overflow the scroll; the assertion
  // on max_scroll confirms it before the drag.
  static const char* ids[] = {"dv-1", "dv-2", "dv-3", "dv-4", "dv-5", "dv-6", "dv-7", "dv-8"};
  for (const char* id : ids) rooms.push_back(room(id, 100, 0));
  RoomsScreen* screen = open(rooms, 100000);
  h.step(2);
  ASSERT_GT(scroll_of(*screen).max_scroll(), 0.0f);
  const gui::Vec2 start = centre_of(*cards_of(*screen)[2]);
  h.sounds().clear();
  h.press(start);
  h.step();
  // Ten moves of 6 units, one per frame, make a drag of 60 upward that both starts and ends over
  // the list.
  for (int i = 1; i <= 10; ++i) {
    h.move({start.x, start.y - 6.0f * static_cast<float>(i)});
    h.step();
  }
  h.release({start.x, start.y - 60.0f});
  h.step();
  // Leaves time for a late opening or sound to show itself before the checks.
  h.run_for(0.5);
  EXPECT_EQ(h.main().current(), screen);
  EXPECT_GT(scroll_of(*screen).scroll(), 0.0f);
  EXPECT_TRUE(h.sounds().effect_stems().empty());

  // A press moved by 8 units is still a tap.
  const gui::Vec2 at = centre_of(*cards_of(*screen)[4]);
  h.press(at);
  h.step();
  h.move({at.x, at.y + 8.0f});
  h.step();
  h.release({at.x, at.y + 8.0f});
  h.step();
  ASSERT_NE(h.main().current(), screen);
  EXPECT_EQ(json::get_text(h.main().current()->args, "room"), "dv-5");
}

// Returns void because the ASSERT macros need it. They leave only this function, so a failure at
// one size does not stop the next.
void capture_rooms(HarnessOptions options, const std::string& file) {
  LiveLobby lobby(std::move(options));
  ScreenHarness& h = lobby.harness();
  lobby.sign_in("Roomer");
  // Enough for the stake of 10,000 (the gold edge), not for the richest room (the lock).
  store().set_me({{"profile", {{"coins", 400000}, {"name", "Roomer"}, {"level", 2}}}});
  auto* screen = h.show(std::make_unique<RoomsScreen>());
  // The rooms come from a running server, so the wait is for the first card and not for a fixed
  // time.
  ASSERT_TRUE(lobby.run_until([&] { return !cards_of(*screen).empty(); }));
  h.run_for(0.5);
  // The server's three-player rooms are listed, from 8 below the tabs to 8 above the dock.
  EXPECT_FALSE(cards_of(*screen).empty());
  const gui::Button& tab = tab_of(*screen, "dv");
  const TouchScroll& scroll = scroll_of(*screen);
  // The scroll's edges are derived from the tab and the screen's height, so the same checks hold
  // at every capture size.
  EXPECT_FLOAT_EQ(scroll.position().y, tab.position().y + tab.size().y + 8.0f);
  EXPECT_FLOAT_EQ(scroll.position().y + scroll.size().y,
                  static_cast<float>(screen->H - Screen::NAV_H - 8.0));
  EXPECT_TRUE(h.capture(ScreenHarness::out_path(file)));
}

TEST(RoomsLive, ListsTheServersRoomsAndCaptures) {
  // Every size gets its own lobby and its own sign-in, and the suffix keeps the pictures apart.
  for (const CaptureSize& size : CAPTURE_SIZES) {
    capture_rooms(window_of(size.height, size.notch), std::string("rooms_") + size.suffix + ".png");
  }
}

}  // namespace
}  // namespace drovik::test
