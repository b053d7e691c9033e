/*
 * Runs a table screen with recorded instead of real animations, and builds the server messages it
 * is fed. A message is written as JSON text into the fake link's inbox and taken in on a later
 * frame; the events and results it leads to are noted in lists that tests read. The snapshot
 * builders nest: ids and score fill a view, and playing wraps the view with seats and legal moves.
 * The player count given to view and to playing must agree, since neither checks the other.
 */
#include "tests/client/game/watched_table.hpp"

#include <utility>

#include "client/services/store.hpp"
#include "platform/anim/awaitables.hpp"
#include "platform/anim/scheduler.hpp"
#include "platform/gui/label.hpp"
#include "platform/json/loose.hpp"

namespace drovik::test {
namespace {

using boost::json::array;
using boost::json::object;

HarnessOptions window(gui::Vec2 size) {
  HarnessOptions options;
  options.window = size;
  return options;
}

// Walks depth first, each label before what lies below it, which gives tree order. A control
// queued for deletion is skipped with everything under it, so a closed dialog's texts are not
// found. The holder itself is not collected.
void collect_labels(const gui::Control& holder, std::vector<const gui::Label*>& out) {
  for (const auto& child : holder.children()) {
    if (child->is_queued_for_deletion()) continue;
    if (auto* label = dynamic_cast<const gui::Label*>(child.get())) out.push_back(label);
    collect_labels(*child, out);
  }
}

}  // namespace

// The event is recorded before the wait, so a test sees it as soon as it starts, with the round
// the snapshot held at that moment. With anim_seconds at 0 it ends without waiting.
anim::Task<> WatchedTable::play_event(const boost::json::object& event) {
  played.push_back({json::get_text(event, "e"), static_cast<int>(json::get_int(event, "tag")),
                    static_cast<int>(json::get_int(snapshot().state(), "round"))});
  if (anim_seconds > 0.0) co_await anim::wait(anim_seconds);
}

// A result with no "winner" is noted as -1, which keeps it apart from a win by seat 0.
void WatchedTable::open_result(const boost::json::object& result) {
  results.push_back(static_cast<int>(json::get_int(result, "winner", -1)));
}

WatchedTableHarness::WatchedTableHarness() : WatchedTableHarness(Options{}) {}

WatchedTableHarness::WatchedTableHarness(Options options)
    : _harness(window(options.window)), _net(std::make_unique<Net>(fake_table_transport(_link))) {
  // The link's answer and the account must be set before the screen is shown, because showing it
  // starts the join.
  _link->match_ok = options.match_ok;
  store().data["account"] = object{{"id", "p1"}, {"token", "tk"}};
  store().data["name"] = "Mina";
  // The harness takes over the screen; the pointer kept here is good only while the table is open.
  _screen = _harness.show(std::make_unique<WatchedTable>(), object{{"room", options.room}});
  // After these frames the answer to the join is in: a refused one already shows its error when
  // the constructor returns.
  _harness.step(3);
}

void WatchedTableHarness::push(const boost::json::object& message) {
  _link->inbox.push_back(json::write(message));
}

// The single frame delivers the message but does not wait for its events to play, so with the
// default 0.5 seconds per event they may still be running on return.
void WatchedTableHarness::update(const boost::json::object& st, const boost::json::array& ev) {
  push(object{{"t", "update"}, {"st", st}, {"ev", ev}});
  _harness.step();
}

std::vector<boost::json::object> WatchedTableHarness::sent() const {
  std::vector<object> out;
  for (const std::string& text : _link->sent) {
    // Text that does not parse becomes an empty object and stays in the list, so it still counts
    // as a sent message.
    object message = json::parse_object(text).value_or(object());
    if (json::get_text(message, "t") != "hello") out.push_back(std::move(message));
  }
  return out;
}

// Only a label's whole text matches, not a part of it. The const is cast away so that callers get
// controls they can act on.
std::vector<gui::Control*> WatchedTableHarness::labels_with(const gui::Control& holder,
                                                            const std::string& text) {
  std::vector<const gui::Label*> all;
  collect_labels(holder, all);
  std::vector<gui::Control*> out;
  for (const gui::Label* label : all) {
    if (label->text() == text) out.push_back(const_cast<gui::Label*>(label));
  }
  return out;
}

std::vector<std::string> WatchedTableHarness::texts(const gui::Control& holder) {
  std::vector<const gui::Label*> all;
  collect_labels(holder, all);
  std::vector<std::string> out;
  for (const gui::Label* label : all) out.push_back(label->text());
  return out;
}

// ---- snapshots

array ids(const std::vector<int>& cards) {
  array out;
  for (int id : cards) out.push_back(id);
  return out;
}

array seats(int count) {
  // Three names are given, so count must not exceed 3.
  const char* names[] = {"Mina", "Bori", "Chul"};
  array out;
  for (int i = 0; i < count; ++i) {
    out.push_back(object{{"name", names[i]},
                         {"avatar", i},
                         {"coins", 1000},
                         {"bot", i > 0},
                         {"online", true},
                         {"auto", false}});
  }
  return out;
}

object score(int total, int gwang, int yeol, int tti, int pi, object parts) {
  return object{{"total", total},
                {"counts", object{{"gwang", gwang}, {"yeol", yeol}, {"tti", tti}, {"pi", pi}}},
                {"parts", std::move(parts)},
                {"sakeAsPi", false}};
}

// Every seat gets the same hand count, taken from the one hand given: a hand of {5} with n at 3
// makes "hands" [1, 1, 1]. The threshold is 7 for two players and 3 otherwise.
object view(const std::vector<int>& floor, const std::vector<int>& hand, int turn, int n) {
  array zeros, hands, scores, captured;
  for (int i = 0; i < n; ++i) {
    zeros.push_back(0);
    hands.push_back(static_cast<int>(hand.size()));
    scores.push_back(score(0));
    captured.push_back(array());
  }
  return object{{"turn", turn},         {"dealer", 0},
                {"phase", "play"},      {"floor", ids(floor)},
                {"hand", ids(hand)},    {"hands", hands},
                {"pile", 21},           {"go", zeros},
                {"shakes", zeros},      {"bombs", zeros},
                {"passes", zeros},      {"scores", scores},
                {"captured", captured}, {"threshold", n == 2 ? 7 : 3}};
}

// A "you" of -1 stands for a watcher without a seat. Here n picks the room and the number of
// seats; it does not resize the arrays in the view.
object playing(object view, array legal, int you, int n) {
  return object{{"you", you},
                {"phase", "playing"},
                {"round", 1},
                {"mult", 1},
                {"room", object{{"id", n == 2 ? "mg-duel" : "dv-rookie"},
                                {"name", n == 2 ? "Duel" : "Rookie"},
                                {"stake", 100}}},
                {"seats", seats(n)},
                {"view", std::move(view)},
                {"legal", std::move(legal)},
                {"deadline", 15000},
                {"countdown", 0}};
}

object event(const std::string& kind, int tag) {
  return object{{"e", kind}, {"tag", tag}};
}

}  // namespace drovik::test
