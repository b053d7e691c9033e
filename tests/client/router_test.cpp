/*
 * Drives Main through start and go_to and checks which screen or driver comes of it. Each test
 * first registers probe screens, which record their name, arguments and number of builds, so a
 * check can tell which route was taken. Driver registrations outlast a single test, so the tests
 * that depend on one set or clear it themselves. A replaced screen stays allocated until the next
 * frame, which is why the tests look at current() right after a change and count Main's children
 * only after a step.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "client/main.hpp"
#include "client/services/store.hpp"
#include "client/services/ui_theme.hpp"
#include "platform/json/loose.hpp"
#include "tests/client/support/screen_harness.hpp"
#include "tests/client/ui/probe_screen.hpp"

namespace drovik {
namespace {

using test::ProbeScreen;

// The cast gives null both when there is no current screen and when it is not a probe, so an empty
// name covers either case.
std::string current_name(Main& main) {
  auto* probe = dynamic_cast<ProbeScreen*>(main.current());
  return probe ? probe->name : "";
}

// A driver stand-in that remembers which option made it.
class FakeDriver : public gui::Control {
 public:
  explicit FakeDriver(std::string option_) : option(std::move(option_)) {}
  const char* kind() const override { return "FakeDriver"; }
  std::string option;
};

void register_fake_drivers() {
  for (const char* option : {Main::AUTOTEST, Main::SCROLLTEST}) {
    // The factory runs long after this loop, so option is captured by value; a reference would
    // point at a loop variable that is gone.
    register_driver(option, [option](Main&) { return std::make_unique<FakeDriver>(option); });
  }
}

TEST(Router, StartOpensHomeWithAnAccountAndOnboardWithout) {
  test::register_probe_screens();
  struct Case {
    boost::json::object account;
    const char* first;
  };
  // An empty account object counts as having no account.
  const Case cases[] = {{{{"id", "p1"}, {"token", "t"}}, "home"}, {{}, "onboard"}};
  for (const Case& c : cases) {
    test::ScreenHarness h;
    // The account has to be in the store before start(), which picks the first screen from it. The
    // harness leaves Main unstarted here, hence the null current screen.
    store().data["account"] = c.account;
    EXPECT_EQ(h.main().current(), nullptr);
    h.main().start();
    EXPECT_EQ(current_name(h.main()), c.first);
    EXPECT_EQ(h.app().clear_color(), UiTheme::BG);
    EXPECT_EQ(h.main().driver(), nullptr);
  }
}

TEST(Router, ScriptedModesRunTheirDriverAndOpenNoScreen) {
  test::register_probe_screens();
  register_fake_drivers();
  struct Case {
    std::vector<std::string> args;
    const char* driver;
  };
  const Case cases[] = {
      {{"--autotest"}, Main::AUTOTEST},
      {{"--scrolltest"}, Main::SCROLLTEST},
      {{"--scrolltest", "--autotest"}, Main::AUTOTEST},  // self-play wins
  };
  for (const Case& c : cases) {
    // With start_main set, Main has already started when the constructor returns. The later step
    // shows that no screen opens a frame late either.
    test::ScreenHarness h({.args = c.args, .start_main = true});
    auto* driver = dynamic_cast<FakeDriver*>(h.main().driver());
    ASSERT_NE(driver, nullptr) << c.driver;
    EXPECT_EQ(driver->option, c.driver);
    EXPECT_EQ(driver->parent(), &h.main());
    EXPECT_EQ(h.main().current(), nullptr);
    h.step();
    EXPECT_EQ(h.main().current(), nullptr);
  }
}

TEST(Router, AModeWithoutItsDriverOpensTheFirstScreen) {
  test::register_probe_screens();
  register_driver(Main::SCROLLTEST, nullptr);  // other tests of this program may have added one
  test::ScreenHarness h({.args = {"--scrolltest"}, .start_main = true});
  EXPECT_EQ(h.main().driver(), nullptr);
  // Nothing here writes an account, so the first screen is onboard, not home.
  EXPECT_EQ(current_name(h.main()), "onboard");
}

TEST(Router, GotoBuildsAtOnceAndFreesTheOldScreenBeforeTheNextFrame) {
  test::register_probe_screens();
  test::ScreenHarness h;
  h.main().go_to("rooms", {{"tab", "mg"}});
  auto* rooms = dynamic_cast<ProbeScreen*>(h.main().current());
  ASSERT_NE(rooms, nullptr);
  EXPECT_EQ(rooms->name, "rooms");
  EXPECT_EQ(rooms->builds, 1);
  EXPECT_EQ(rooms->main, &h.main());
  EXPECT_EQ(json::get_text(rooms->args, "tab"), "mg");
  EXPECT_TRUE(rooms->shown());
  // The token is taken while the screen is alive and can be asked after its end. It goes dead as
  // soon as go_to replaces the screen, while the object itself lasts until the next step, so rooms
  // may still be read just below.
  const core::LifeToken rooms_alive = rooms->life();

  h.main().go_to("quests");
  EXPECT_EQ(current_name(h.main()), "quests");
  EXPECT_TRUE(rooms->is_queued_for_deletion());
  EXPECT_FALSE(core::alive(rooms_alive));
  h.step();
  EXPECT_EQ(h.main().child_count(), 1u);  // only the new screen is left
  EXPECT_EQ(h.main().child(0), h.main().current());
}

TEST(Router, UnknownNamesOpenHomeWithTheirArguments) {
  test::register_probe_screens();
  test::ScreenHarness h;
  h.main().go_to("nowhere", {{"x", 1}});
  EXPECT_EQ(current_name(h.main()), "home");
  EXPECT_EQ(json::get_int(h.main().current()->args, "x"), 1);
}

TEST(Router, TheSameNameBuildsAFreshScreen) {
  test::register_probe_screens();
  test::ScreenHarness h;
  h.main().go_to("rules");
  Screen* first = h.main().current();
  h.main().go_to("rules", {{"cards", true}});
  Screen* second = h.main().current();
  // Comparing addresses is sound only because the first screen is still allocated here; once
  // freed, its address could be used again for the second.
  ASSERT_NE(second, first);
  EXPECT_EQ(current_name(h.main()), "rules");
  EXPECT_TRUE(json::get_flag(second->args, "cards"));
  h.step();
  EXPECT_EQ(h.main().child_count(), 1u);
}

TEST(Router, AScreenFreedBehindTheRoutersBackIsNotCurrentAnyMore) {
  test::register_probe_screens();
  test::ScreenHarness h;
  h.main().go_to("rank");
  // Freeing the screen directly bypasses go_to, so current() has to notice the queued deletion by
  // itself, even before the object is gone.
  h.main().current()->queue_free();
  EXPECT_EQ(h.main().current(), nullptr);
  h.step();  // the screen is gone; the router must not touch it again
  h.main().go_to("more");
  EXPECT_EQ(current_name(h.main()), "more");
  h.step();
  EXPECT_EQ(h.main().child_count(), 1u);
}

TEST(Router, AScreenThatMovesOnWhileBuildingHandsOver) {
  test::register_probe_screens();
  test::ScreenHarness h;
  // The callback calls go_to before show() returns, so onboard becomes current inside the outer
  // call, and show() must not put its own screen back on top. It still returns the outer screen,
  // which is already queued and can be read only until the step.
  Screen* shown = h.show(
      std::make_unique<ProbeScreen>("redirect", [](ProbeScreen& s) { s.main->go_to("onboard"); }));
  EXPECT_EQ(current_name(h.main()), "onboard");
  EXPECT_TRUE(shown->is_queued_for_deletion());
  h.step();
  EXPECT_EQ(h.main().child_count(), 1u);
}

}  // namespace
}  // namespace drovik
