/*
 * Drives the overlays a screen can lay over itself (toasts, the confirm dialog, the reward popup
 * and the dim layer) through a harness that steps frames and taps canvas points. The fixture shows
 * a ProbeScreen, and the tests search its control tree by type, text and depth. Overlays that are
 * awaited are spawned wrapped in a small coroutine that writes the outcome to shared storage, so a
 * test can read it between steps. Order matters: step after spawning before looking for controls,
 * and step again after a tap before reading the answer.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/anim/awaitables.hpp"
#include "platform/anim/scheduler.hpp"
#include "platform/gui/button.hpp"
#include "platform/gui/label.hpp"
#include "platform/gui/panel.hpp"
#include "tests/client/support/screen_harness.hpp"
#include "tests/client/support/tree.hpp"
#include "tests/client/ui/probe_screen.hpp"

namespace drovik {
namespace {

using test::ProbeScreen;

// The optional stays empty until the task ends, which tells "no answer yet" apart from the valid
// answer 0. Both parameters are taken by value because a coroutine can outlive its caller's
// locals; the shared pointer keeps the slot alive for whichever side finishes last.
template <class T>
anim::Task<void> keep(anim::Task<T> task, std::shared_ptr<std::optional<T>> out) {
  out->emplace(co_await task);
}

// The same idea for a task without a result: the flag turns true only once the await has returned.
anim::Task<void> mark_done(anim::Task<void> task, std::shared_ptr<bool> done) {
  co_await task;
  *done = true;
}

// Controls queued for deletion can still hang in the tree, so they are skipped; a closed dialog
// therefore gives null, which the confirm test relies on.
gui::Button* button_with(gui::Control& top, const std::string& caption) {
  return test::find_first<gui::Button>(
      top, [&](gui::Button& b) { return b.text() == caption && !b.is_queued_for_deletion(); });
}

// The centre of a control on the canvas.
gui::Vec2 centre_of(const gui::Control& control) {
  const gui::Rect2 r = control.canvas_rect();
  return r.position + r.size * 0.5f;
}

// The toast boxes on the screen that are still alive.
std::vector<gui::PanelContainer*> toasts(Screen& screen) {
  // The depth tells toasts from other PanelContainers, such as the card of a confirm dialog.
  return test::find_all<gui::PanelContainer>(screen, [](gui::PanelContainer& p) {
    return p.depth() == Screen::TOAST_DEPTH && !p.is_queued_for_deletion();
  });
}

class OverlaysTest : public ::testing::Test {
 protected:
  explicit OverlaysTest(test::HarnessOptions options = {}) : h(std::move(options)) {
    // Registered before any test navigates, so that "home" in the replacement test leads to
    // another probe screen.
    test::register_probe_screens();
    screen = h.show(std::make_unique<ProbeScreen>());
    h.run_for(0.3);  // past the input guard
  }
  test::ScreenHarness h;
  // Borrowed: the harness took ownership in show, so this must not be followed once the screen has
  // been replaced.
  ProbeScreen* screen = nullptr;
};

// The second toast starts 1.0 s after the first. At the three later checks their ages are 1.9 and
// 0.9 s, then 2.15 and 1.15 s, and at the last one the second has reached 2.15 s, each time just
// past or short of the 2.1 s life.
TEST_F(OverlaysTest, ToastsOverlapAndEachLivesTwoPointOneSeconds) {
  screen->toast("FIRST", UiTheme::BAD);
  h.run_for(1.0);
  screen->toast("SECOND");
  std::vector<gui::PanelContainer*> shown = toasts(*screen);
  ASSERT_EQ(shown.size(), 2u);
  for (auto* box : shown) {
    EXPECT_EQ(box->position(), gui::Vec2(30, 290));
    EXPECT_EQ(box->size().x, 300);
    EXPECT_GE(box->size().y, 30);
  }
  // The later one is drawn over the earlier one.
  EXPECT_GT(screen->children().size(), 1u);
  // Children are drawn in index order, so a higher index means on top. A control that is not a
  // direct child gives child_count(), one past the last index.
  auto index_of = [&](gui::Control* c) {
    for (std::size_t i = 0; i < screen->child_count(); ++i) {
      if (screen->child(i) == c) return i;
    }
    return screen->child_count();
  };
  EXPECT_LT(index_of(shown[0]), index_of(shown[1]));
  EXPECT_EQ(test::find_first<gui::Label>(*shown[0])->get_color("font_color"), UiTheme::BAD);

  h.run_for(0.9);  // the first at 1.9 s: fading
  EXPECT_LT(shown[0]->opacity(), 1.0f);
  EXPECT_EQ(shown[1]->opacity(), 1.0f);
  h.run_for(0.25);  // the first at 2.15 s: gone
  // The first box may be freed by now, so its pointer is no longer followed.
  ASSERT_EQ(toasts(*screen).size(), 1u);
  EXPECT_EQ(toasts(*screen)[0], shown[1]);
  h.run_for(1.0);  // the second at 2.15 s
  EXPECT_TRUE(toasts(*screen).empty());
}

TEST_F(OverlaysTest, ALongToastWrapsAndGrowsDownward) {
  // The third argument is the y of the box. Its top must stay at 100 while the extra lines push
  // the height past the usual minimum of 30.
  screen->toast("THIS MESSAGE IS FAR TOO LONG TO FIT ON ONE LINE OF A TOAST, SO IT WRAPS",
                UiTheme::TEXT, 100);
  h.step();
  gui::PanelContainer* box = toasts(*screen).at(0);
  EXPECT_EQ(box->position().y, 100);
  EXPECT_GT(box->size().y, 30);
  EXPECT_GT(test::find_first<gui::Label>(*box)->lines().size(), 1u);
}

TEST_F(OverlaysTest, ConfirmAnswersWithTheIndexOfTheButton) {
  // Each pass opens a new dialog on the same screen, so the previous one has to be gone first, or
  // the captions would match its old buttons.
  for (int pick = 0; pick < 3; ++pick) {
    auto answer = std::make_shared<std::optional<int>>();
    anim::spawn(screen->life(),
                keep(screen->confirm("Leave the table?", {{"STAY", UiTheme::GOOD},
                                                          {"LEAVE", UiTheme::BAD},
                                                          {"MAYBE", UiTheme::PANEL_HI}}),
                     answer));
    h.step();
    gui::Button* stay = button_with(*screen, "STAY");
    gui::Button* leave = button_with(*screen, "LEAVE");
    gui::Button* maybe = button_with(*screen, "MAYBE");
    ASSERT_TRUE(stay && leave && maybe);
    // Top to bottom in the order given, all as wide as the stack.
    EXPECT_LT(stay->canvas_rect().position.y, leave->canvas_rect().position.y);
    EXPECT_LT(leave->canvas_rect().position.y, maybe->canvas_rect().position.y);
    EXPECT_EQ(stay->size().x, maybe->size().x);
    EXPECT_GE(stay->size().x, 260);
    EXPECT_EQ(stay->get_style("normal").bg, UiTheme::GOOD);
    gui::Button* buttons[] = {stay, leave, maybe};
    h.sounds().clear();
    h.tap(centre_of(*buttons[pick]));
    h.step();
    ASSERT_TRUE(answer->has_value());
    EXPECT_EQ(**answer, pick);
    EXPECT_EQ(h.sounds().effect_stems(), std::vector<std::string>{"select"});
    h.step();
    EXPECT_EQ(button_with(*screen, "STAY"), nullptr) << "the dialog closed";
  }
}

TEST_F(OverlaysTest, ConfirmSitsInAPanelOverTheDimLayer) {
  auto answer = std::make_shared<std::optional<int>>();
  anim::spawn(screen->life(), keep(screen->confirm("Sure?", {{"OK", UiTheme::GOOD}}), answer));
  h.step();
  // The depth picks the dim layer out from other ColorRects on the screen.
  auto* layer = test::find_first<gui::ColorRect>(
      *screen, [](gui::ColorRect& c) { return c.depth() == Screen::DIM_DEPTH; });
  ASSERT_NE(layer, nullptr);
  auto* card = test::find_first<gui::PanelContainer>(*layer);
  ASSERT_NE(card, nullptr);
  EXPECT_EQ(card->canvas_rect().position, gui::Vec2(36, 200));
  EXPECT_GE(card->size().x, 288);
  // Nothing beneath the layer reacts while it waits.
  EXPECT_EQ(h.root().control_at({10, 600}), layer);
}

TEST_F(OverlaysTest, ConfirmGivesMinusOneWhenItsScreenIsReplaced) {
  auto answer = std::make_shared<std::optional<int>>();
  // Awaited by something that outlives the screen, so the answer is seen.
  core::Lifetime watcher;
  anim::spawn(watcher.token(), keep(screen->confirm("Quit?", {{"YES", UiTheme::BAD}}), answer));
  h.step();
  h.main().go_to("home");
  h.step(2);
  // Button indices start at 0, so -1 cannot be mistaken for a choice.
  ASSERT_TRUE(answer->has_value());
  EXPECT_EQ(**answer, -1);
}

TEST_F(OverlaysTest, RewardPopupShowsTheAmountAndEndsOnOk) {
  h.sounds().clear();
  auto done = std::make_shared<bool>(false);
  anim::spawn(screen->life(), mark_done(screen->reward_popup("DAILY REWARD", 1500), done));
  // Checked before any step: the sound has to come as the popup starts, not a frame later.
  EXPECT_EQ(h.sounds().effect_stems(), std::vector<std::string>{"coin_3"});
  h.step();
  auto* amount =
      test::find_first<gui::Label>(*screen, [](gui::Label& l) { return l.text() == "+1,500"; });
  ASSERT_NE(amount, nullptr);
  EXPECT_EQ(amount->get_font_size(), 24);
  EXPECT_EQ(amount->get_color("font_color"), UiTheme::GOLD);
  auto* layer = test::find_first<gui::ColorRect>(
      *screen, [](gui::ColorRect& c) { return c.depth() == Screen::DIM_DEPTH; });
  ASSERT_NE(layer, nullptr);
  // Title, amount and no sub line.
  EXPECT_EQ(test::find_all<gui::Label>(*layer).size(), 2u);
  auto* card = test::find_first<gui::Panel>(*layer);
  ASSERT_NE(card, nullptr);
  EXPECT_LT(card->scale().x, 1.0f);  // popping in
  h.run_for(0.3);
  EXPECT_EQ(card->scale().x, 1.0f);
  EXPECT_EQ(card->rect(), gui::Rect2(40, 210, 280, 170));
  EXPECT_EQ(card->get_style("panel").border, UiTheme::GOLD);

  h.sounds().clear();
  // Tapped only after the pop-in has ended and the card stands at full scale.
  h.tap(centre_of(*button_with(*layer, "OK")));
  h.step();
  EXPECT_TRUE(*done);
  EXPECT_EQ(h.sounds().effect_stems(), std::vector<std::string>{"select"});
}

TEST_F(OverlaysTest, RewardPopupWithASubLine) {
  auto done = std::make_shared<bool>(false);
  anim::spawn(screen->life(), mark_done(screen->reward_popup("QUEST", 25, "Well played"), done));
  h.step();
  auto* sub = test::find_first<gui::Label>(*screen,
                                           [](gui::Label& l) { return l.text() == "Well played"; });
  ASSERT_NE(sub, nullptr);
  EXPECT_EQ(sub->position().y, 114);
  EXPECT_EQ(sub->get_color("font_color"), UiTheme::MUTED);
}

class NotchedOverlaysTest : public OverlaysTest {
 protected:
  NotchedOverlaysTest() : OverlaysTest({.window = {360, 747}, .args = {"--fake-notch=44"}}) {}
};

TEST_F(NotchedOverlaysTest, ADimLayerCoversTheInsetsToo) {
  // The rectangle starts at y = 0, so the 44 units under the notch are dimmed as well.
  gui::Control* layer = screen->dim_layer();
  EXPECT_EQ(layer->canvas_rect(), gui::Rect2(0, 0, 360, 747));
  EXPECT_EQ(layer->depth(), Screen::DIM_DEPTH);
  // Overlays follow the band's middle: H = 747 - 78 = 669, mid = 14.
  screen->toast("HI");
  // Canvas y is 44 + 290 + 14 = 348: the top inset, the y a toast has in the first test, and the
  // shift of the middle.
  EXPECT_EQ(toasts(*screen).at(0)->canvas_rect().position, gui::Vec2(30, 44 + 290 + 14));
}

}  // namespace
}  // namespace drovik
