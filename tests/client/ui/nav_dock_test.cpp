/*
 * Checks the dock of tabs at the foot of a screen: its geometry, its quest badge and how its tabs
 * answer the pointer. Most tests show a probe screen that builds the dock under a given name, then
 * find the tabs in the tree and read their fields or press them. The badge depends on the snapshot
 * in the shared store at the time the dock is built, so the order of storing and showing matters
 * throughout.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/services/store.hpp"
#include "client/ui/dock.hpp"
#include "client/ui/nav_button.hpp"
#include "tests/client/support/screen_harness.hpp"
#include "tests/client/support/tree.hpp"
#include "tests/client/ui/probe_screen.hpp"

namespace drovik {
namespace {

using test::ProbeScreen;

// A screen named like a lobby screen that builds its dock.
ProbeScreen* show_docked(test::ScreenHarness& h, const std::string& name) {
  // The name serves twice: as the probe's own name and as the one handed to nav_dock(), which
  // decides the active tab. The lambda holds its own copy, so it does not depend on this
  // function's argument.
  auto* screen =
      h.show(std::make_unique<ProbeScreen>(name, [name](ProbeScreen& s) { s.nav_dock(name); }));
  h.run_for(0.3);
  return screen;
}

// The order is that of the tree, from left to right, as the geometry test confirms; elsewhere
// index 2 is QUESTS, 3 is RANK and 4 is MORE.
std::vector<NavButton*> tabs(Screen& screen) {
  return test::find_all<NavButton>(screen);
}

gui::Vec2 centre_of(const gui::Control& control) {
  const gui::Rect2 r = control.canvas_rect();
  return r.position + r.size * 0.5f;
}

// Gives an empty name when the current screen is not a probe or there is none, so a comparison
// fails instead of crashing.
std::string current_name(test::ScreenHarness& h) {
  auto* probe = dynamic_cast<ProbeScreen*>(h.main().current());
  return probe ? probe->name : "";
}

TEST(NavDock, GeometryWithAndWithoutABottomInset) {
  struct Case {
    std::vector<std::string> args;
    float margin, width, dock_h, H;
  };
  // Without an inset five tabs share 360 units, 72 each. With the notch 8 units are left free at
  // either side: (360 - 16) / 5 = 68.8. The height left for the screen is then 640 - 44 - 34 =
  // 562.
  const Case cases[] = {
      {{}, 0, 72, 72, 640},
      {{"--fake-notch=44"}, 8, 68.8f, 72 + 34, 562},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.margin);
    test::ScreenHarness h({.args = c.args});
    ProbeScreen* screen = show_docked(h, "rooms");
    ASSERT_EQ(screen->H, c.H);
    Dock* dock = test::find_first<Dock>(*screen);
    ASSERT_NE(dock, nullptr);
    // The dock starts 72 above the screen's own bottom and is made taller by the inset: with the
    // notch it runs from 490 to 596, which on the canvas is 44 lower and so ends at 640.
    EXPECT_EQ(dock->rect(), gui::Rect2(0, c.H - 72, 360, c.dock_h));
    EXPECT_EQ(dock->color, UiTheme::PANEL);
    EXPECT_EQ(dock->mouse_filter(), gui::MouseFilter::IGNORE);
    std::vector<NavButton*> all = tabs(*screen);
    ASSERT_EQ(all.size(), 5u);
    const char* captions[] = {"PLAY", "ROOMS", "QUESTS", "RANK", "MORE"};
    const char* icons[] = {"nav_play", "nav_rooms", "nav_quests", "nav_rank", "nav_more"};
    for (std::size_t i = 0; i < all.size(); ++i) {
      EXPECT_NEAR(all[i]->position().x, c.margin + i * c.width, 1e-3) << i;
      EXPECT_EQ(all[i]->position().y, c.H - 72 + 4) << i;
      EXPECT_NEAR(all[i]->size().x, c.width, 1e-3) << i;
      EXPECT_EQ(all[i]->size().y, 66) << i;
      EXPECT_EQ(all[i]->label, captions[i]);
      EXPECT_EQ(all[i]->tex, Screen::icon(icons[i]));
      EXPECT_EQ(all[i]->active, i == 1) << i;
    }
    // The dock reaches the canvas bottom through the inset.
    EXPECT_EQ(dock->canvas_rect().end().y, h.app().canvas_size().y);
  }
}

TEST(NavDock, TheQuestBadgeIsDecidedWhenTheDockIsBuilt) {
  struct Case {
    const char* snapshot;
    bool badge;
  };
  // The badge shows for a login reward to claim, a daily quest at its goal and not yet claimed, or
  // a bonus that is ready. The last case differs from the third only by the claimed flag.
  const Case cases[] = {
      {R"({})", false},
      {R"({"login":{"canClaim":true}})", true},
      {R"({"quests":{"daily":[{"progress":3,"goal":3}]}})", true},
      {R"({"quests":{"bonus":{"ready":true}}})", true},
      {R"({"quests":{"daily":[{"progress":3,"goal":3,"claimed":true}]}})", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.snapshot);
    test::ScreenHarness h;
    // Written straight into the store before the dock is built, since that is when the badge is
    // decided.
    store().me = boost::json::parse(c.snapshot).as_object();
    ProbeScreen* screen = show_docked(h, "quests");
    std::vector<NavButton*> all = tabs(*screen);
    for (std::size_t i = 0; i < all.size(); ++i) EXPECT_EQ(all[i]->badge, c.badge && i == 2) << i;
    // Claiming everything on this screen leaves the badge of the dock already shown.
    store().me = {};
    store().changed.emit();
    h.step();
    EXPECT_EQ(all[2]->badge, c.badge);
    // The next screen's dock drops it.
    show_docked(h, "home");
    EXPECT_FALSE(tabs(*h.main().current())[2]->badge);
  }
}

// The first home after start builds its dock before the first snapshot: the badge is decided
// when the snapshot comes, once, as for a dock built with it.
TEST(NavDock, ADockBuiltBeforeTheFirstSnapshotDecidesTheBadgeWhenItComes) {
  test::ScreenHarness h;
  ProbeScreen* screen = show_docked(h, "home");
  NavButton* quests = tabs(*screen)[2];
  EXPECT_FALSE(quests->badge);
  store().set_me(boost::json::parse(R"({"login":{"canClaim":true}})").as_object());
  h.step();
  EXPECT_TRUE(quests->badge);
  // The snapshot now has nothing to claim, yet the badge stays: only the first snapshot counts for
  // a dock that was built without one.
  store().set_me(boost::json::parse(R"({"login":{"canClaim":false}})").as_object());
  h.step();
  EXPECT_TRUE(quests->badge) << "decided once, as ever";
}

TEST(NavDock, TheBadgePulses) {
  NavButton tab("QUESTS", nullptr);
  tab.badge = true;
  EXPECT_NEAR(tab.badge_radius(), 6.0, 1e-9);
  // Half of pi over 5 is pi / 10 seconds, the peak of the sine, where the radius is its base 6
  // plus the full swing of 0.8.
  tab.process(3.14159265 / 10.0);  // sin(5 t) = 1
  EXPECT_NEAR(tab.badge_radius(), 6.8, 1e-6);
}

TEST(NavDock, AnotherTabClicksAndOpensItsScreen) {
  // The tabs open screens by name; with probes registered under those names, current_name() can
  // tell which one opened.
  test::register_probe_screens();
  test::ScreenHarness h;
  ProbeScreen* screen = show_docked(h, "home");
  h.sounds().clear();
  h.tap(centre_of(*tabs(*screen)[3]));
  EXPECT_EQ(current_name(h), "rank");
  ASSERT_EQ(h.sounds().effect_stems(), std::vector<std::string>{"select"});
  // The two gains multiply to 0.48, which is about -6.4 dB. Reading the first start is fine here
  // because the ASSERT above has shown that there is one.
  EXPECT_NEAR(h.sounds().starts[0].volume_db, 20.0 * std::log10(0.6 * 0.8), 1e-9);
}

TEST(NavDock, TheActiveTabDoesNothing) {
  test::register_probe_screens();
  test::ScreenHarness h;
  ProbeScreen* screen = show_docked(h, "quests");
  h.sounds().clear();
  h.tap(centre_of(*tabs(*screen)[2]));
  EXPECT_EQ(h.main().current(), screen);
  EXPECT_TRUE(h.sounds().starts.empty());
}

TEST(NavDock, APressThatSlidesOffIsCancelledForGood) {
  test::register_probe_screens();
  test::ScreenHarness h;
  ProbeScreen* screen = show_docked(h, "home");
  NavButton* more = tabs(*screen)[4];
  const gui::Vec2 inside = centre_of(*more);
  struct Case {
    const char* what;
    std::vector<gui::Vec2> path;  // pointer moves between press and release
    gui::Vec2 release;
  };
  // A y of 400 lies well above the dock, which starts at 568. The second case comes back and is
  // released on the tab, and still must not open it.
  const Case cases[] = {
      {"released outside", {{inside.x, 400}}, {inside.x, 400}},
      {"slid back in", {{inside.x, 400}, inside}, inside},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    h.press(inside);
    h.step();
    EXPECT_TRUE(more->down());
    for (gui::Vec2 p : c.path) {
      h.move(p);
      h.step();
    }
    // Holds in the second case too, where the pointer is over the tab again: coming back does not
    // renew the press.
    EXPECT_FALSE(more->down());
    h.release(c.release);
    h.step();
    EXPECT_EQ(h.main().current(), screen);
  }
  // A plain tap still works afterwards.
  h.tap(inside);
  EXPECT_EQ(current_name(h), "more");
}

}  // namespace
}  // namespace drovik
