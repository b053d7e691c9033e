// The update pipeline: strict order, one pipeline at a time, the fast-forward of a backlog, only
// the deal animated for the first update, and the result panel opened on a "result" event.

#include <gtest/gtest.h>

#include "client/services/store.hpp"
#include "platform/json/loose.hpp"
#include "tests/client/game/watched_table.hpp"

namespace drovik::test {
namespace {

using boost::json::array;
using boost::json::object;

object snapshot(int round) {
  object st = playing(view({}, {0, 4}, 1));
  st["round"] = round;
  return st;
}

object update_message(int round, array events) {
  return object{{"t", "update"}, {"st", snapshot(round)}, {"ev", std::move(events)}};
}

std::vector<int> tags(const WatchedTable& table) {
  std::vector<int> out;
  for (const auto& p : table.played) out.push_back(p.tag);
  return out;
}

// The first update has been drawn, so later updates are animated.
void start(WatchedTableHarness& t) {
  t.update(snapshot(0), array{event("deal", 0)});
  t.h().run_for(0.6);
  t.screen().played.clear();
}

TEST(TablePipeline, BacklogBehindAnAnimationKeepsOnlyTheLastTwoAnimated) {
  struct Case {
    const char* what;
    bool burst_at_idle;  // the four arrive in one frame at an idle pipeline
    std::vector<int> animated;
  };
  const Case cases[] = {
      // Four arrive while update 1 plays: 2 and 3 are applied at once, 4 and 5 animated.
      {"while animating", false, {1, 4, 5}},
      // 1 is taken at once; of 2, 3 and 4 behind it only 2 is skipped.
      {"burst at idle", true, {1, 3, 4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WatchedTableHarness t;
    start(t);
    if (c.burst_at_idle) {
      for (int i = 1; i <= 4; ++i) t.push(update_message(i, array{event("play", i)}));
      t.h().step();
    } else {
      t.update(snapshot(1), array{event("play", 1)});
      for (int i = 2; i <= 5; ++i) {
        t.push(update_message(i, array{event("play", i)}));
        t.h().step();
      }
    }
    EXPECT_TRUE(t.screen().busy());
    t.h().run_for(3.0);
    EXPECT_EQ(tags(t.screen()), c.animated);
    EXPECT_FALSE(t.screen().busy());
    EXPECT_EQ(json::get_int(t.screen().snapshot().state(), "round"), c.burst_at_idle ? 4 : 5);
  }
}

TEST(TablePipeline, UpdatesPlayInArrivalOrderEachWithItsOwnSnapshot) {
  WatchedTableHarness t;
  start(t);
  t.update(snapshot(1), array{event("play", 1), event("flip", 1), event("capture", 1)});
  t.h().run_for(0.2);
  t.push(update_message(2, array{event("play", 2)}));
  t.h().step();
  // Still inside update 1's first event: nothing of update 2 has started.
  ASSERT_EQ(t.screen().played.size(), 1u);
  t.h().run_for(3.0);
  ASSERT_EQ(t.screen().played.size(), 4u);
  const char* kinds[] = {"play", "flip", "capture", "play"};
  const int rounds[] = {1, 1, 1, 2};
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(t.screen().played[i].event, kinds[i]);
    EXPECT_EQ(t.screen().played[i].round, rounds[i]);
  }
}

TEST(TablePipeline, FirstUpdateAnimatesOnlyItsDeal) {
  WatchedTableHarness t;
  t.update(snapshot(3),
           array{event("play", 1), event("deal", 2), event("capture", 3), event("deal", 4)});
  t.h().run_for(2.0);
  ASSERT_EQ(t.screen().played.size(), 2u);
  EXPECT_EQ(t.screen().played[0].tag, 2);
  EXPECT_EQ(t.screen().played[1].tag, 4);
  // Later updates show all their events again.
  t.update(snapshot(4), array{event("play", 5), event("capture", 6)});
  t.h().run_for(2.0);
  EXPECT_EQ(t.screen().played.size(), 4u);
}

TEST(TablePipeline, ResultPanelOpensOnAResultEventEvenWhenFastForwarded) {
  WatchedTableHarness t;
  start(t);
  auto ended = [](int round, int winner, bool with_event) {
    object st = snapshot(round);
    st["phase"] = "result";
    st["result"] = object{{"winner", winner}, {"score", 3}};
    array ev{event("stop", round)};
    if (with_event) ev.push_back(event("result", round));
    return object{{"t", "update"}, {"st", std::move(st)}, {"ev", std::move(ev)}};
  };
  t.update(snapshot(1), array{event("play", 1)});
  t.push(ended(2, 2, true));   // fast-forwarded
  t.push(ended(3, 1, false));  // a result snapshot without the event: no panel
  t.push(update_message(4, array{event("play", 4)}));
  t.h().step();
  t.h().run_for(3.0);
  EXPECT_EQ(tags(t.screen()), (std::vector<int>{1, 3, 4}));
  EXPECT_EQ(t.screen().results, std::vector<int>{2});

  // A result event whose snapshot holds no result record opens nothing either.
  object bare = snapshot(5);
  t.update(bare, array{event("result", 5)});
  t.h().run_for(1.0);
  EXPECT_EQ(t.screen().results, std::vector<int>{2});
}

TEST(TablePipeline, UpdateWithoutEventsOrWithInstantEventsPassesAtOnce) {
  WatchedTableHarness t;
  t.screen().anim_seconds = 0.0;
  start(t);
  t.update(snapshot(1), array{event("drovik"), event("pass")});
  EXPECT_FALSE(t.screen().busy());
  EXPECT_EQ(json::get_int(t.screen().snapshot().state(), "round"), 1);
  t.update(snapshot(2));
  EXPECT_FALSE(t.screen().busy());
  EXPECT_EQ(json::get_int(t.screen().snapshot().state(), "round"), 2);
}

TEST(TablePipeline, MalformedUpdatesAreDrawnAsAnEmptyTable) {
  WatchedTableHarness t;
  t.push(object{{"t", "update"}, {"st", 7}, {"ev", "x"}});
  t.push(object{{"t", "update"}});
  t.push(object{{"t", "nonsense"}, {"st", snapshot(9)}});
  t.h().step();
  t.h().run_for(1.0);
  EXPECT_TRUE(t.screen().snapshot().empty());
  EXPECT_EQ(t.screen().snapshot().me(), -1);
  EXPECT_TRUE(t.screen().played.empty());
  EXPECT_FALSE(t.screen().busy());
}

}  // namespace
}  // namespace drovik::test
