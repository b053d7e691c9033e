// An update written once for a table and filled in per connection reads exactly as the whole
// update written for that connection alone.

#include "server/table/update_text.hpp"

#include <gtest/gtest.h>

namespace json = boost::json;

namespace drovik::server {
namespace {

// The update one connection is sent, written in one piece.
std::string whole(json::object st, int you, bool queued, const json::array& hand,
                  const json::array& legal, const json::array& events) {
  // The state is taken by value, so the caller's copy keeps its placeholders. Assigning to a key
  // that exists keeps its place in a Boost.JSON object, so the order of the text does not change.
  st["you"] = you;
  st["legal"] = legal;
  st["queued"] = queued;
  // A waiting state has no view, and then there is no hand to fill in.
  if (auto* view = st.if_contains("view")) view->as_object()["hand"] = hand;
  return json::serialize(json::object{{"t", "update"}, {"st", std::move(st)}, {"ev", events}});
}

// The values of "you", "legal" and "queued" are placeholders to be replaced for each connection.
// The first seat's name contains the text of an empty hand, which must come through untouched, and
// the second seat is null.
json::object waiting_state() {
  return {{"you", -1},
          {"phase", "waiting"},
          {"round", 0},
          {"seats", json::array{json::object{{"name", "Ari \"hand\":[]"}, {"coins", 5}}, nullptr}},
          {"legal", json::array()},
          {"deadline", 0},
          {"countdown", 9000},
          {"queued", true},
          {"commit", "ab12"}};
}

json::object playing_state() {
  json::object st = waiting_state();
  st["phase"] = "playing";
  // Erasing a key moves the last one into its place. "commit" is the last key here, so the others
  // keep their order.
  st.erase("commit");
  json::object view{
      {"turn", 1},  {"floor", json::array{3, 7}}, {"hand", json::array()}, {"hands", {7, 6, 7}},
      {"pile", 20}, {"scores", json::array{}}};
  // The view sits between "seats" and "legal", as a table writes it.
  json::object ordered;
  // New keys go to the end of a Boost.JSON object, so the state is copied key by key to get the
  // view in front of "legal".
  for (const auto& kv : st) {
    if (kv.key() == "legal") ordered["view"] = view;
    ordered[kv.key()] = kv.value();
  }
  // The result has a "hand" of its own, which must stay [1,2] whatever hand the connection holds.
  ordered["result"] = {{"winner", 1}, {"hand", json::array{1, 2}}};
  return ordered;
}

TEST(UpdateText, EveryConnectionReadsAsIfItsUpdateWereWrittenAlone) {
  const json::array events{json::object{{"e", "play"}, {"seat", 1}, {"card", 7}}};
  const json::array hand{4, 9, 12};
  const json::array legal{json::object{{"t", "play"}, {"card", 4}, {"canShake", false}}};
  struct Case {
    const char* name;
    json::object state;
    int you;
    bool queued;
    json::array hand, legal;
  };
  const Case cases[] = {
      {"waiting, a seat", waiting_state(), 0, false, {}, {}},
      {"waiting, a watcher", waiting_state(), -1, true, {}, {}},
      {"playing, the seat at turn", playing_state(), 1, false, hand, legal},
      {"playing, another seat", playing_state(), 2, false, hand, {}},
      {"playing, a watcher", playing_state(), -1, true, {}, {}},
  };
  for (const Case& c : cases) {
    // One object serves every connection, so the text for a seat and the text for a watcher are
    // both taken from it.
    const UpdateText update(c.state, events);
    EXPECT_EQ(update.text(c.you, c.queued, c.hand, c.legal),
              whole(c.state, c.you, c.queued, c.hand, c.legal, events))
        << c.name;
    // A watcher's update is the one for seat -1, queued, with no hand and no legal moves.
    EXPECT_EQ(update.watcher_text(), whole(c.state, -1, true, {}, {}, events)) << c.name;
  }
}

}  // namespace
}  // namespace drovik::server
