// The screen's life around the rounds: the table size from the room, the join and its failure,
// the server's errors and kicks, a lost link, and the back button with its question.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "client/services/store.hpp"
#include "client/ui/screen.hpp"
#include "platform/gui/button.hpp"
#include "platform/gui/label.hpp"
#include "platform/json/loose.hpp"
#include "tests/client/game/watched_table.hpp"

namespace drovik::test {
namespace {

using boost::json::array;
using boost::json::object;

// Stand-ins for the screens the table leaves for, so a test sees where it went.
class RoomsStandIn : public Screen {
 public:
  const char* kind() const override { return "RoomsStandIn"; }
};
class HomeStandIn : public Screen {
 public:
  const char* kind() const override { return "HomeStandIn"; }
};

const bool stand_ins = [] {
  register_screen("rooms", [] { return std::make_unique<RoomsStandIn>(); });
  register_screen("home", [] { return std::make_unique<HomeStandIn>(); });
  return true;
}();

std::string where(WatchedTableHarness& t) {
  Screen* current = t.h().main().current();
  return current ? current->kind() : "";
}

gui::Button* button_with(const gui::Control& holder, const std::string& caption) {
  for (const auto& child : holder.children()) {
    if (child->is_queued_for_deletion()) continue;
    if (auto* b = dynamic_cast<gui::Button*>(child.get()); b && b->text() == caption) return b;
    if (gui::Button* inside = button_with(*child, caption)) return inside;
  }
  return nullptr;
}

void press(WatchedTableHarness& t, const std::string& caption) {
  gui::Button* b = button_with(t.screen(), caption);
  ASSERT_NE(b, nullptr) << caption;
  t.h().tap(b->to_canvas(b->size() * 0.5f));
  t.h().step();
}

TEST(TableScreenFlow, RoomDecidesTheTableSize) {
  struct Case {
    const char* room;
    int n;
    const char* joined;
  };
  for (const Case& c : {Case{"mg-rookie", 2, "mg-rookie"}, Case{"practice", 3, "practice"},
                        Case{"dv-pro", 3, "dv-pro"}, Case{"", 3, "dv-rookie"}}) {
    WatchedTableHarness::Options options;
    options.room = c.room;
    WatchedTableHarness t(options);
    EXPECT_EQ(t.screen().players(), c.n) << c.room;
    EXPECT_EQ(t.screen().room(), c.joined) << c.room;
    EXPECT_EQ(t.screen().geometry().HAND_Y, c.n == 2 ? 442.0 : 520.0) << c.room;
    EXPECT_EQ(json::get_text(store().data, "last_room"), c.joined) << c.room;
    EXPECT_EQ(part<TopBand>(t.screen()).status().text(), "JOINING...");
  }
}

TEST(TableScreenFlow, FailedJoinShowsTheErrorAndGoesToTheRooms) {
  WatchedTableHarness::Options options;
  options.match_ok = false;
  options.room = "dv-pro";
  WatchedTableHarness t(options);
  EXPECT_FALSE(WatchedTableHarness::labels_with(t.screen(), "Not enough coins.").empty());
  EXPECT_EQ(json::get_text(store().data, "last_room"), "");
  t.h().run_for(1.4);
  EXPECT_EQ(where(t), "TableScreen");
  t.h().run_for(0.4);
  EXPECT_EQ(where(t), "RoomsStandIn");
}

TEST(TableScreenFlow, ErrorsFromTheServer) {
  WatchedTableHarness t;
  t.update(playing(view({}, {5}), array{object{{"t", "play"}, {"card", 5}}}));
  // Not fatal: shown, the action in flight is forgotten, the table stays.
  t.screen().send_move(object{{"t", "play"}, {"card", 5}});
  ASSERT_TRUE(t.screen().move_pending());
  t.push(object{{"t", "error"}, {"msg", "Not your turn."}});
  t.h().step();
  EXPECT_FALSE(t.screen().move_pending());
  EXPECT_FALSE(WatchedTableHarness::labels_with(t.screen(), "Not your turn.").empty());
  t.h().run_for(2.0);
  EXPECT_EQ(where(t), "TableScreen");
  EXPECT_TRUE(network().in_table());

  // Fatal: the link closes at once and the rooms open 1.6 s later.
  t.push(object{{"t", "error"}, {"msg", "Table closed."}, {"fatal", true}});
  t.h().step();
  EXPECT_FALSE(network().in_table());
  EXPECT_FALSE(WatchedTableHarness::labels_with(t.screen(), "Table closed.").empty());
  t.h().run_for(1.7);
  EXPECT_EQ(where(t), "RoomsStandIn");
}

// A server that gave the seat away answers the hello with a fatal error and closes the socket,
// at the first hello or at the hello of a reconnection: the table leaves for the rooms and
// nothing tries to connect again.
TEST(TableScreenFlow, AFatalAnswerToHelloLeavesTheTableAndEndsTheLink) {
  struct Case {
    const char* msg;
    bool after_a_round;  // the link dropped during a round, and the reconnection is refused
  };
  for (const Case& c : {Case{"This table has closed. Please join another one.", false},
                        Case{"You have no seat at this table. Join it from the lobby.", true}}) {
    SCOPED_TRACE(c.msg);
    WatchedTableHarness t;
    if (c.after_a_round) {
      t.update(playing(view({}, {5})));
      t.link().inbox.push_back(FakeLink::CLOSE);
      t.h().run_for(1.0);  // past the first reconnection pause: a new socket said hello
      ASSERT_EQ(t.link().connects, 2);
      ASSERT_TRUE(network().in_table());
    }
    t.push(object{{"t", "error"}, {"msg", c.msg}, {"fatal", true}});
    t.link().inbox.push_back(FakeLink::CLOSE);
    t.h().run_for(1.0);
    const int connects = t.link().connects;  // none since the hello
    EXPECT_EQ(connects, c.after_a_round ? 2 : 1);
    EXPECT_FALSE(network().in_table());
    EXPECT_FALSE(WatchedTableHarness::labels_with(t.screen(), c.msg).empty());
    t.h().run_for(0.7);
    EXPECT_EQ(where(t), "RoomsStandIn");
    // Longer than every reconnection pause together.
    t.h().run_for(60.0, 0.25);
    EXPECT_EQ(t.link().connects, connects);
  }
}

TEST(TableScreenFlow, KickShowsTheMessageThenHome) {
  WatchedTableHarness t;
  t.push(object{{"t", "kicked"}, {"msg", "Removed for idling."}});
  t.h().step();
  EXPECT_FALSE(network().in_table());
  EXPECT_FALSE(WatchedTableHarness::labels_with(t.screen(), "Removed for idling.").empty());
  t.h().run_for(1.0);
  EXPECT_EQ(where(t), "TableScreen");  // until the dialog is answered
  press(t, "OK");
  EXPECT_EQ(where(t), "HomeStandIn");
}

TEST(TableScreenFlow, LostLinkAsksThenGoesHomeAndAPlainCloseChangesNothing) {
  WatchedTableHarness t;
  t.h().run_for(0.3);  // past the screen's input guard
  network().table_closed.emit("closed");
  t.h().step();
  EXPECT_TRUE(
      WatchedTableHarness::labels_with(t.screen(), "Lost connection to the table.").empty());
  EXPECT_EQ(t.screen().lost_link_notice(), "");
  network().table_closed.emit("lost");
  t.h().step();
  EXPECT_FALSE(
      WatchedTableHarness::labels_with(t.screen(), "Lost connection to the table.").empty());
  EXPECT_EQ(t.screen().lost_link_notice(), "Lost connection to the table.");
  press(t, "OK");
  EXPECT_EQ(where(t), "HomeStandIn");
}

TEST(TableScreenFlow, BackButtonAsksOnlyWhileThePlayerIsInARound) {
  const std::string question =
      "Leave the table? A bot plays out this round for you and the result still counts.";
  {
    WatchedTableHarness t;
    t.update(playing(view({}, {5})));
    t.h().run_for(0.3);  // past the screen's input guard
    press(t, "<");
    ASSERT_FALSE(WatchedTableHarness::labels_with(t.screen(), question).empty());
    press(t, "Stay");
    EXPECT_EQ(where(t), "TableScreen");
    EXPECT_TRUE(network().in_table());
    press(t, "<");
    t.h().sounds().clear();
    press(t, "Leave");
    EXPECT_EQ(where(t), "RoomsStandIn");
    EXPECT_FALSE(network().in_table());
    const auto stems = t.h().sounds().effect_stems();
    EXPECT_NE(std::find(stems.begin(), stems.end(), "cancel"), stems.end());
  }
  struct Case {
    const char* what;
    const char* phase;
    int you;
  };
  for (const Case& c : {Case{"waiting", "waiting", 0}, Case{"result", "result", 0},
                        Case{"watcher", "playing", -1}}) {
    SCOPED_TRACE(c.what);
    WatchedTableHarness t;
    object st = playing(view({}, {5}), {}, c.you);
    st["phase"] = c.phase;
    t.update(st);
    t.h().run_for(0.3);
    press(t, "<");
    // The table screen is gone by now: look for the question anywhere in the app.
    EXPECT_TRUE(WatchedTableHarness::labels_with(t.h().main(), question).empty());
    EXPECT_EQ(where(t), "RoomsStandIn");
    EXPECT_FALSE(network().in_table());
  }
}

}  // namespace
}  // namespace drovik::test
