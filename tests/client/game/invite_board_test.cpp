// A friends' table before its first round: the code drawn large over the felt, START for the
// host and "WAITING FOR HOST" for the others, COPY LINK filling the clipboard, and the board gone
// once the host started. Captured at the shortest and a tall screen.

#include <gtest/gtest.h>

#include <SDL.h>

#include <string>

#include "client/game/invite_board.hpp"
#include "platform/gui/button.hpp"
#include "platform/gui/label.hpp"
#include "platform/json/loose.hpp"
#include "tests/client/game/table_harness.hpp"

namespace drovik {
namespace {

using boost::json::array;
using boost::json::object;
using test::TableHarness;

// Seat 0 is the player; `host` the host's seat; the third seat is still empty.
object waiting_for_friends(int host, bool started = false) {
  array seats = test::seats(2);
  seats[0].as_object()["name"] = "Mina";
  seats[0].as_object()["online"] = true;
  seats[1].as_object()["name"] = "Joon";
  seats[1].as_object()["online"] = true;
  seats.push_back(nullptr);
  return object{{"you", 0},
                {"phase", started ? "playing" : "waiting"},
                {"round", 0},
                {"mult", 1},
                {"room", object{{"id", "dv-rookie"}, {"name", "Rookie Table"}, {"stake", 100}}},
                {"seats", std::move(seats)},
                {"legal", array{}},
                {"countdown", 0},
                {"invite", object{{"code", "KX7H4M"}, {"host", host}, {"started", started}}}};
}

const gui::Control* visible_button(TableScreen& screen, const std::string& caption) {
  const gui::Control* b = TableHarness::button_with(screen, caption);
  return b && b->is_visible_in_tree() ? b : nullptr;
}

TEST(InviteBoard, TheHostSeesTheCodeAndStartsTheTable) {
  struct Size {
    const char* tag;
    gui::Vec2 window;
  };
  for (const Size& size : {Size{"640", {360.0f, 640.0f}}, Size{"800", {360.0f, 800.0f}}}) {
    SCOPED_TRACE(size.tag);
    TableHarness t("dv-rookie", size.window);
    t.update(waiting_for_friends(0));
    t.harness().run_for(0.5);
    const InviteBoard& board = test::part<InviteBoard>(t.screen());
    EXPECT_TRUE(board.is_visible_in_tree());
    EXPECT_EQ(board.code(), "KX7H4M");
    EXPECT_EQ(TableHarness::labels_with(board, "K X 7 H 4 M").size(), 1u);
    EXPECT_EQ(TableHarness::labels_with(t.screen(), "Waiting for friends...").size(), 1u);
    EXPECT_TRUE(
        TableHarness::labels_with(t.screen(), "WAITING FOR HOST").empty() ||
        !TableHarness::labels_with(t.screen(), "WAITING FOR HOST")[0]->is_visible_in_tree());
    EXPECT_TRUE(t.harness().capture(
        test::ScreenHarness::out_path(std::string("table_friends_host_") + size.tag + ".png")));

    const gui::Control* start = visible_button(t.screen(), "START");
    ASSERT_NE(start, nullptr);
    t.clear_sent();
    t.tap(*start);
    t.harness().step(2);
    ASSERT_EQ(t.sent().size(), 1u);
    EXPECT_EQ(t.sent()[0], (object{{"t", "start"}}));

    // Dealt: the board goes.
    t.update(waiting_for_friends(0, true));
    t.harness().run_for(0.3);
    EXPECT_FALSE(board.is_visible_in_tree());
  }
}

TEST(InviteBoard, AFriendWaitsForTheHostAndCopiesTheCode) {
  TableHarness t("dv-rookie", {360.0f, 640.0f});
  t.update(waiting_for_friends(1));
  t.harness().run_for(0.5);
  EXPECT_EQ(visible_button(t.screen(), "START"), nullptr);
  const auto waiting = TableHarness::labels_with(t.screen(), "WAITING FOR HOST");
  ASSERT_EQ(waiting.size(), 1u);
  EXPECT_TRUE(waiting[0]->is_visible_in_tree());
  EXPECT_TRUE(t.harness().capture(test::ScreenHarness::out_path("table_friends_guest_640.png")));

  const gui::Control* copy = visible_button(t.screen(), "COPY LINK");
  ASSERT_NE(copy, nullptr);
  t.tap(*copy);
  t.harness().step(2);
  // On the desktop the clipboard gets the code itself.
  char* text = SDL_GetClipboardText();
  EXPECT_STREQ(text, "KX7H4M");
  SDL_free(text);
  EXPECT_EQ(TableHarness::labels_with(t.screen(), "Code copied").size(), 1u);
}

// Every character a code may hold, at the board's size, for a look at their shapes.
TEST(InviteBoard, EveryCharacterOfTheAlphabetIsCaptured) {
  const std::string alphabet = "ACDEFGHJKMNPQRTUVWXY34679";
  for (std::size_t from = 0; from < alphabet.size(); from += 6) {
    TableHarness t("dv-rookie", {360.0f, 640.0f});
    object st = waiting_for_friends(0);
    const std::string code = (alphabet + alphabet).substr(from, 6);
    st["invite"].as_object()["code"] = code;
    t.update(st);
    t.harness().run_for(0.3);
    EXPECT_EQ(TableHarness::labels_with(t.screen(), InviteBoard::spaced(code)).size(), 1u);
    EXPECT_TRUE(t.harness().capture(
        test::ScreenHarness::out_path("table_friends_alphabet_" + std::to_string(from) + ".png")));
  }
}

TEST(InviteBoard, AnyOtherTableShowsNoBoard) {
  TableHarness t("dv-rookie", {360.0f, 640.0f});
  object st = waiting_for_friends(0);
  st.erase("invite");
  t.update(st);
  t.harness().run_for(0.3);
  EXPECT_FALSE(test::part<InviteBoard>(t.screen()).is_visible_in_tree());
  EXPECT_EQ(visible_button(t.screen(), "START"), nullptr);
}

}  // namespace
}  // namespace drovik
