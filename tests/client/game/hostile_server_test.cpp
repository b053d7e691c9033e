// Messages from a hostile or broken server that once crashed the table, ate the memory, froze the
// screen or held the player's turn, sent through the screen as the server would send them.

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "client/widgets/card_view.hpp"
#include "platform/gui/label.hpp"
#include "platform/json/loose.hpp"
#include "tests/client/game/table_harness.hpp"

namespace drovik {
namespace {

using boost::json::array;
using boost::json::object;
using test::play_action;
using test::playing;
using test::TableHarness;
using test::view;

constexpr std::int64_t INT64_TOP = std::numeric_limits<std::int64_t>::max();

// A wire text pushed as the server sent it.
void push_wire(TableHarness& t, const std::string& text) {
  auto message = json::parse_object(text);
  ASSERT_TRUE(message) << text;
  t.push(*message);
}

std::vector<CardView*> card_views(TableHarness& t) {
  std::vector<CardView*> out;
  for (gui::Control* c : TableHarness::find_all(t.screen(), "CardView")) {
    out.push_back(static_cast<CardView*>(c));
  }
  return out;
}

std::size_t face_down(TableHarness& t) {
  const auto cards = card_views(t);
  return static_cast<std::size_t>(
      std::count_if(cards.begin(), cards.end(), [](const CardView* c) { return c->id < 0; }));
}

bool has_label(TableHarness& t, const std::string& text) {
  return !TableHarness::labels_with(t.screen(), text).empty();
}

std::string id_list(int count) {
  std::string out;
  for (int i = 0; i < count; ++i) out += (i ? "," : "") + std::to_string(i % 48);
  return out;
}

// 1 and 2: a watcher is shown seat 0's hand as card backs, as many as the count says.
TEST(HostileServer, AWatchersHandCountBeyondTheDeckDrawsAtMostTheDeck) {
  for (const char* count : {"9223372036854775807", "1000000000", "40000", "5.1E1", "-3E2"}) {
    SCOPED_TRACE(count);
    TableHarness t;
    push_wire(t,
              std::string(R"({"t":"update","st":{"phase":"playing","view":{"turn":0,"dealer":0,)") +
                  R"("phase":"play","hands":[)" + count + R"(,5,5]}},"ev":[]})");
    t.harness().run_for(0.1);
    const std::size_t backs = face_down(t);  // the hand, and the pile
    const std::size_t expected = std::string(count) == "-3E2" ? 0 : 51;
    EXPECT_GE(backs, expected);
    EXPECT_LE(backs, expected + 1);
  }
}

// 3: lists of tens of thousands of cards are drawn as the table can hold them.
TEST(HostileServer, HandFloorAndCaptureListsBeyondTheDeckDrawAtMostTheDeck) {
  TableHarness t;
  const std::string ids = id_list(40000);
  push_wire(t, R"({"t":"update","st":{"you":0,"phase":"playing","view":{"turn":1,"dealer":0,)"
               R"("phase":"play","hands":[3,3,3],"hand":[)" +
                   ids + R"(],"floor":[)" + ids + R"(],"captured":[[)" + ids + "]]}},\"ev\":[]}");
  t.harness().run_for(0.1);
  EXPECT_LE(card_views(t).size(), 3 * 51 + 4u);  // hand, floor, own captures, the pile and backs
  // The next update clears them all away in the same frame.
  t.update(playing(view({1}, {2})));
  t.harness().run_for(0.1);
  EXPECT_LE(card_views(t).size(), 6u);
}

// 3: a burst of updates that take no time is not drawn update by update.
TEST(HostileServer, ABurstOfUpdatesIsDrawnAFewTimesNotOnceEach) {
  TableHarness t;
  auto drovik_at = [](int round) {
    object v = view({4}, {5});
    v["phase"] = "drovik";
    object st = playing(v);
    st["round"] = round;
    return st;
  };
  t.update(drovik_at(1));
  t.harness().run_for(0.1);
  const std::size_t one = t.harness().sounds().effect_stems().size();  // the prompt's sound
  ASSERT_GE(one, 1u);
  t.harness().sounds().clear();
  for (int round = 2; round <= 3000; ++round) t.update(drovik_at(round));
  t.harness().run_for(0.2);
  EXPECT_LE(t.harness().sounds().effect_stems().size(), 10 * one);
  EXPECT_TRUE(has_label(t, "ROUND 3000"));
}

// 4: seats, sums and GO counts near the ends of the integers.
TEST(HostileServer, NumbersNearTheEndsOfTheIntegersDrawBounded) {
  {
    TableHarness t;  // a seat far off the table: the player watches
    object st = playing(view({}, {1, 2}));
    st["you"] = 2147483647;
    st["view"].as_object()["hands"] = array{3, 5, 5};
    t.update(st);
    t.harness().run_for(0.1);
    EXPECT_GE(face_down(t), 3u);  // seat 0's hand, shown to a watcher
    EXPECT_LE(face_down(t), 6u);  // with the pile and the two opponents' backs
  }
  {
    TableHarness t;  // parts whose sum passes 2^63 (too long for their strips: no spaces)
    object v = view({}, {1});
    v["scores"].as_array()[0].as_object()["parts"] =
        object{{"pi", INT64_TOP}, {"other", INT64_TOP}, {"godori", INT64_TOP}};
    t.update(playing(v));
    t.harness().run_for(0.1);
    EXPECT_TRUE(has_label(t, "JNK0+2000000000000000"));
    EXPECT_TRUE(has_label(t, "ANI0+1000000000000000"));
  }
  {
    TableHarness t;  // a GO count at the top of the integers
    object v = view({4}, {5});
    v["phase"] = "drovik";
    v["go"] = array{INT64_TOP, 0, 0};
    t.update(playing(v));
    t.harness().run_for(0.1);
    bool hint = false;
    for (gui::Control* c : TableHarness::find_all(t.screen(), "Label")) {
      hint = hint || static_cast<gui::Label*>(c)->text().starts_with("GO: keep playing for +52 ");
    }
    EXPECT_TRUE(hint);
  }
}

// 5: a long list of events does not hold the player's turn.
TEST(HostileServer, ALongEventListLetsThePlayerMoveWithinTheBudget) {
  for (int events : {50, 200}) {
    SCOPED_TRACE(events);
    TableHarness t;
    t.update(playing(view({}, {1, 2})));
    t.harness().run_for(0.1);
    array ev;
    for (int i = 0; i < events; ++i) ev.push_back(object{{"e", "play"}, {"seat", 1}, {"card", 30}});
    t.update(playing(view({}, {5}), array{play_action(5)}), ev);
    // The budget, and the one event that may have begun just inside it.
    t.harness().run_for(TableScreen::ANIMATION_BUDGET + 0.5);
    const auto cards = card_views(t);
    const auto card = std::find_if(cards.begin(), cards.end(), [](const CardView* c) {
      return c->id == 5 && c->interactive();
    });
    ASSERT_NE(card, cards.end());
    t.clear_sent();
    t.tap(**card);
    ASSERT_EQ(t.acts().size(), 1u);
    EXPECT_EQ(t.acts()[0], (object{{"t", "play"}, {"card", 5}}));
  }
}

// Found by the fuzz run: events that take no time finish inside the pipeline's own call, and
// twenty thousand of them nested until the stack ran out in the sanitizer build.
TEST(HostileServer, TensOfThousandsOfInstantEventsAreAppliedWithoutNesting) {
  TableHarness t;
  t.update(playing(view({}, {1, 2})));
  t.harness().run_for(0.1);
  array ev;
  for (int i = 0; i < 20000; ++i) ev.push_back(object{{"e", i % 2 ? "pass" : "drovik"}});
  object st = playing(view({}, {7}), array{play_action(7)});
  st["round"] = 9;
  t.update(st, ev);
  t.harness().run_for(0.2);
  EXPECT_TRUE(has_label(t, "ROUND 9"));
}

}  // namespace
}  // namespace drovik
