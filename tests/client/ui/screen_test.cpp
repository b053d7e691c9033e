/*
 * Checks what a screen gets from its base: layout metrics, backdrop, input guard, press sound, top
 * bars and control factories. The tests mostly show a ProbeScreen, some with a function that adds
 * the controls under test, and then read those controls back from the tree. The harness supplies
 * the window, the passing of time, taps and a record of the sounds started. A test that taps first
 * runs past the input guard, and one that checks sounds clears the record just before its tap. The
 * profile bar test instead changes the global store and emits its signal.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "client/services/sfx.hpp"
#include "client/services/store.hpp"
#include "client/ui/backdrop.hpp"
#include "platform/gui/button.hpp"
#include "platform/gui/label.hpp"
#include "platform/gui/panel.hpp"
#include "platform/gui/range.hpp"
#include "platform/gui/texture_rect.hpp"
#include "tests/client/support/screen_harness.hpp"
#include "tests/client/support/tree.hpp"
#include "tests/client/ui/probe_screen.hpp"

namespace drovik {
namespace {

using test::ProbeScreen;

// Turns a linear gain into decibels: 1 gives 0 and 0.5 gives about -6.02.
double gain_db(double linear) {
  return 20.0 * std::log10(linear);
}

TEST(ScreenBase, MetricsFollowTheLayout) {
  struct Case {
    gui::Vec2 window;
    std::vector<std::string> args;
    double T, H, mid;
  };
  // mid is half of what H has over 640, without the fraction: 747 gives 107 / 2 = 53, and 562
  // gives -78 / 2 = -39. In the notch case 640 - 44 - 562 leaves 34 that are taken off at the
  // bottom.
  const Case cases[] = {
      {{360, 640}, {}, 0, 640, 0},
      {{360, 747}, {}, 0, 747, 53},
      {{720, 1280}, {}, 0, 640, 0},  // a larger window scales, the canvas stays 640 high
      {{360, 640}, {"--fake-notch=44"}, 44, 562, -39},
  };
  for (const Case& c : cases) {
    // Window and arguments go in at construction, so each case needs a harness of its own.
    test::ScreenHarness h({.window = c.window, .args = c.args});
    auto* screen = h.show(std::make_unique<ProbeScreen>());
    SCOPED_TRACE(testing::Message() << c.window.x << "x" << c.window.y);
    EXPECT_EQ(screen->T, c.T);
    EXPECT_EQ(screen->H, c.H);
    EXPECT_EQ(screen->mid, c.mid);
    EXPECT_EQ(screen->position().y, c.T);
    EXPECT_EQ(screen->size().y, c.H);
    // The backdrop lies beneath everything and covers the insets too.
    auto* sky = dynamic_cast<Backdrop*>(screen->child(0));
    ASSERT_NE(sky, nullptr);
    // The backdrop is a child of a screen that itself starts at T, so it must move up by T to
    // reach the canvas top: -44 in the notch case.
    EXPECT_EQ(sky->position().y, -c.T);
    EXPECT_EQ(sky->size().y, h.app().canvas_size().y);
  }
}

TEST(ScreenBase, MetricsBeforeTheScreenIsShown) {
  // Never shown, so no layout has reached it; these are the values that code sees when it reads
  // the metrics too early.
  ProbeScreen screen;
  EXPECT_EQ(screen.T, 0.0);
  EXPECT_EQ(screen.H, 640.0);
  EXPECT_EQ(screen.mid, 0.0);
}

TEST(ScreenBase, AScreenMayGoWithoutBackdrop) {
  test::ScreenHarness h;
  auto screen = std::make_unique<ProbeScreen>();
  // Has to be cleared before show(), which takes the screen over.
  screen->backdrop = false;
  auto* shown = h.show(std::move(screen));
  EXPECT_TRUE(test::find_all<Backdrop>(*shown).empty());
}

TEST(ScreenBase, TheStarFieldIsTheSameEveryTime) {
  // Two fields built separately must agree star by star, so their positions cannot depend on a
  // seed that changes between instances.
  Backdrop a;
  Backdrop b;
  for (int i = 0; i < Backdrop::STAR_COUNT; ++i) {
    const Backdrop::Star& star = a.stars()[static_cast<std::size_t>(i)];
    EXPECT_EQ(star.x, b.stars()[static_cast<std::size_t>(i)].x);
    EXPECT_EQ(star.y, b.stars()[static_cast<std::size_t>(i)].y);
    EXPECT_GE(star.x, 0);
    EXPECT_LE(star.x, 359);
    EXPECT_GE(star.y, 40);
    EXPECT_LE(star.y, 420);
    EXPECT_GE(star.phase, 0.0);
    EXPECT_LT(star.phase, 2.0 * 3.14159266);
  }
  // The hills keep their distance from the canvas bottom.
  EXPECT_EQ(Backdrop::far_hill_y(0, 640), 470 + std::round(18 * std::sin(1.0)));
  EXPECT_EQ(Backdrop::far_hill_y(0, 747), Backdrop::far_hill_y(0, 640) + 107);
  // Two waves are added before rounding: about -1.38 + 3.08 = 1.71, which rounds to 2 and gives
  // 522.
  EXPECT_EQ(Backdrop::near_hill_y(8, 640),
            520 + std::round(14 * std::sin(0.24 + 3.0) + 4 * std::sin(0.88)));
}

// A screen with one button in the middle that counts its presses. The count lives on the heap:
// the button's reaction outlives the helper that connected it.
struct ButtonScreen {
  ProbeScreen* screen = nullptr;
  std::shared_ptr<int> presses = std::make_shared<int>(0);
};

ButtonScreen show_button_screen(test::ScreenHarness& h) {
  ButtonScreen out;
  out.screen =
      h.show(std::make_unique<ProbeScreen>("probe", [presses = out.presses](ProbeScreen& s) {
        auto button = s.button("GO");
        // The centre is (100 + 80, 300 + 20) = (180, 320), the point the tests tap; move both
        // together.
        button->set_rect({100, 300, 160, 40});
        button->pressed.connect(button->life(), [presses] {
          ++*presses;
          // A sound of its own lets a test see whether the reaction ran before or after the common
          // click.
          sfx().play("confirm");
        });
        s.add_child(std::move(button));
      }));
  return out;
}

TEST(ScreenBase, TheInputGuardEatsTapsForAQuarterSecond) {
  struct Case {
    double wait;
    int presses;
  };
  // The two waits lie on either side of 0.25 s: the tap at 0.2 is dropped, the one at 0.3 counts.
  const Case cases[] = {{0.2, 0}, {0.3, 1}};
  for (const Case& c : cases) {
    test::ScreenHarness h;
    ButtonScreen shown = show_button_screen(h);
    h.run_for(c.wait);
    h.tap({180, 320});
    EXPECT_EQ(*shown.presses, c.presses) << "tap after " << c.wait << " s";
  }
}

TEST(ScreenBase, EveryButtonPressClicksBeforeItsOwnReaction) {
  test::ScreenHarness h;
  ButtonScreen shown = show_button_screen(h);
  h.run_for(0.3);
  // Drops whatever played while the screen opened, so that starts[0] below is the click.
  h.sounds().clear();
  h.tap({180, 320});
  ASSERT_EQ(*shown.presses, 1);
  EXPECT_EQ(h.sounds().effect_stems(), (std::vector<std::string>{"select", "confirm"}));
  // The click's gain is 0.6 * 0.8 = 0.48, about -6.38 dB.
  EXPECT_NEAR(h.sounds().starts[0].volume_db, gain_db(0.6 * 0.8), 1e-9);
}

// The cast is unchecked, so pass only keys whose part is a label, such as "coins" or "name".
gui::Label* top_label(Screen& screen, const char* key) {
  return static_cast<gui::Label*>(screen.top_part(key));
}

TEST(ScreenBase, TheProfileBarFallsBackFieldByField) {
  test::ScreenHarness h;
  // The save record is filled before the screen is shown, because the bar falls back to it while
  // there is no snapshot.
  store().data["name"] = "Saved";
  store().data["avatar"] = 4;
  auto* screen = h.show(std::make_unique<ProbeScreen>("home", [](ProbeScreen& s) { s.top_bar(); }));
  auto* xp = static_cast<gui::ProgressBar*>(screen->top_part("xp"));
  auto* avatar = static_cast<gui::TextureRect*>(screen->top_part("avatar"));

  // Before the first snapshot.
  EXPECT_EQ(top_label(*screen, "coins")->text(), "...");
  EXPECT_EQ(top_label(*screen, "name")->text(), "LV1 Saved");
  EXPECT_EQ(xp->max(), 100.0);
  EXPECT_EQ(xp->value(), 0.0);
  // Compares the textures themselves, which relies on icon() giving the same one each time for a
  // name.
  EXPECT_EQ(avatar->texture(), Screen::icon("avatar_4"));

  struct Case {
    const char* profile;
    const char* coins;
    const char* name;
    double xp_max, xp;
    const char* avatar;
  };
  // Each field falls back alone. Zero coins is a real value and shows "0", not "...". An xp_next
  // of 0 becomes a maximum of 1, and avatar 13 shows avatar_1, not the saved 4. The last row has
  // no name or level, so it shows the saved name at level 1.
  const Case cases[] = {
      {R"({"coins":0})", "0", "LV1 Saved", 100, 0, "avatar_4"},
      // The bar holds at most its maximum: 30 out of 1 shows it full.
      {R"({"coins":1234567,"level":7,"name":"Ana","xp":30,"xp_next":0,"avatar":13})", "1,234,567",
       "LV7 Ana", 1, 1, "avatar_1"},
      {R"({"coins":5,"xp":40,"xp_next":250,"avatar":2})", "5", "LV1 Saved", 250, 40, "avatar_2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.profile);
    store().data["name"] = "Saved";
    boost::json::object snapshot{{"profile", boost::json::parse(c.profile)}};
    // set_me copies name and avatar into the save record; keep the fallbacks of this table.
    store().me = snapshot;
    // Assigning me directly tells nobody, so the signal is sent by hand to make the bar read the
    // new snapshot.
    store().changed.emit();
    EXPECT_EQ(top_label(*screen, "coins")->text(), c.coins);
    EXPECT_EQ(top_label(*screen, "name")->text(), c.name);
    EXPECT_EQ(xp->max(), c.xp_max);
    EXPECT_EQ(xp->value(), c.xp);
    EXPECT_EQ(avatar->texture(), Screen::icon(c.avatar));
  }
}

TEST(ScreenBase, TheTitledBarHasBackTitleAndCoinsOnly) {
  // The back button opens "home" by name, so the probe screens are registered before anything can
  // ask for one.
  test::register_probe_screens();
  test::ScreenHarness h;
  auto* screen = h.show(
      std::make_unique<ProbeScreen>("quests", [](ProbeScreen& s) { s.top_bar("QUESTS", "home"); }));
  EXPECT_EQ(screen->top_part("avatar"), nullptr);
  EXPECT_EQ(screen->top_part("name"), nullptr);
  EXPECT_EQ(screen->top_part("xp"), nullptr);
  EXPECT_NE(screen->top_part("coins"), nullptr);
  auto* title =
      test::find_first<gui::Label>(*screen, [](gui::Label& l) { return l.text() == "QUESTS"; });
  ASSERT_NE(title, nullptr);
  // With a back button the title starts at 42, clear of the button's right edge at 4 + 32 = 36;
  // without one it starts at 6.
  EXPECT_EQ(title->position(), gui::Vec2(42, 14));
  EXPECT_EQ(title->get_color("font_color"), UiTheme::GOLD);
  auto* back =
      test::find_first<gui::Button>(*screen, [](gui::Button& b) { return b.text() == "<"; });
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->rect(), gui::Rect2(4, 5, 32, 30));

  h.run_for(0.3);
  h.sounds().clear();
  // The centre of the back button: 4 + 16 and 5 + 15.
  h.tap({20, 20});
  // The common click comes first here too, then the back button's own sound.
  EXPECT_EQ(h.sounds().effect_stems(), (std::vector<std::string>{"select", "cancel"}));
  auto* now = dynamic_cast<ProbeScreen*>(h.main().current());
  ASSERT_NE(now, nullptr);
  EXPECT_EQ(now->name, "home");
}

TEST(ScreenBase, TheTitledBarWithoutBackStartsItsTitleAtTheEdge) {
  test::ScreenHarness h;
  auto* screen =
      h.show(std::make_unique<ProbeScreen>("x", [](ProbeScreen& s) { s.top_bar("RULES"); }));
  auto* title =
      test::find_first<gui::Label>(*screen, [](gui::Label& l) { return l.text() == "RULES"; });
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->position(), gui::Vec2(6, 14));
  // No condition is given, so this rules out any button on the screen, not just "<".
  EXPECT_EQ(test::find_first<gui::Button>(*screen), nullptr);
}

TEST(ScreenBase, FactoriesPlaceTheirControls) {
  test::ScreenHarness h;
  auto* screen = h.show(std::make_unique<ProbeScreen>());
  gui::Panel* holder = screen->panel({10, 20, 100, 50});
  EXPECT_EQ(holder->parent(), screen);
  EXPECT_EQ(holder->rect(), gui::Rect2(10, 20, 100, 50));
  EXPECT_EQ(holder->get_style("panel").border_bottom, 5);
  gui::Label* label = screen->add_label("HI", {4, 5}, 8, UiTheme::GOLD, true, holder);
  EXPECT_EQ(label->parent(), holder);
  // The position is relative to the holder, so it stays (4, 5) although the holder itself stands
  // at (10, 20).
  EXPECT_EQ(label->position(), gui::Vec2(4, 5));
  EXPECT_EQ(label->get_font(), ui_theme().font_small());
  gui::TextureRect* image = screen->tex_rect(Screen::icon("coin"), {1, 2, 30, 40});
  // A picture must not take the taps meant for controls around it.
  EXPECT_EQ(image->mouse_filter(), gui::MouseFilter::IGNORE);
  EXPECT_EQ(image->size(), gui::Vec2(30, 40));
  // An unknown name gives null, which callers can test for.
  EXPECT_EQ(Screen::icon("no_such_icon"), nullptr);
  auto small = screen->small_button("A VERY LONG CAPTION INDEED");
  // A caption too long for the button is cut off at its edge.
  EXPECT_TRUE(small->clip_text());
  EXPECT_EQ(small->get_font_size(), 8);
  EXPECT_EQ(small->get_font(), ui_theme().font_small());
  EXPECT_EQ(small->get_style("normal").bg, UiTheme::PANEL_HI);
}

}  // namespace
}  // namespace drovik
