/*
 * Drives a real table screen against a scripted server. Messages go as JSON text into a fake
 * link's inbox, the screen picks them up while frames run, and what it sends collects in the same
 * link, from where it is parsed back for the test. The constructor completes the join first, so a
 * test starts with an empty list of sent messages. The static searches walk the control tree as it
 * is at the moment of the call. The free functions build small snapshots that tests edit before
 * pushing.
 */
#include "tests/client/game/table_harness.hpp"

#include <utility>

#include "client/services/store.hpp"
#include "platform/anim/scheduler.hpp"
#include "platform/gui/button.hpp"
#include "platform/gui/label.hpp"
#include "platform/json/loose.hpp"

namespace drovik::test {
namespace {

using boost::json::array;
using boost::json::object;

// Walks depth first, adding a control before its descendants; `holder` itself is not included. A
// control queued for deletion is skipped with everything below it, so finished animations do not
// count. Hidden controls are still found.
void collect(const gui::Control& holder, const std::string& kind, std::vector<gui::Control*>& out) {
  for (const auto& child : holder.children()) {
    if (child->is_queued_for_deletion()) continue;
    if (kind == child->kind()) out.push_back(child.get());
    collect(*child, kind, out);
  }
}

HarnessOptions sized(gui::Vec2 window) {
  HarnessOptions options;
  options.window = window;
  return options;
}

}  // namespace

// The transport takes _traffic, so _traffic must stay declared before _net in the class: members
// are initialised in declaration order, whatever this list says.
TableHarness::TableHarness(const std::string& room, gui::Vec2 window)
    : _harness(sized(window)), _net(std::make_unique<Net>(fake_table_transport(_traffic))) {
  store().data["account"] = object{{"id", "p1"}, {"token", "tok"}};
  // The harness owns the screen and _screen only borrows it. Once another screen replaces this
  // one, the pointer must not be used.
  _screen = _harness.show(std::make_unique<TableScreen>(), object{{"room", room}});
  // The join, and the screen's input guard, are over after this.
  _harness.run_for(0.3);
  clear_sent();
}

// The message is turned into text here, so it passes through the client's own parsing, and
// changing the object afterwards has no effect.
void TableHarness::push(const object& message) {
  _traffic->inbox.push_back(boost::json::serialize(message));
}

void TableHarness::update(const object& st, const array& ev) {
  push(object{{"t", "update"}, {"st", st}, {"ev", ev}});
}

// Returns parsed copies in sending order. Text that is not a JSON object is passed over silently,
// as is the "hello" greeting.
std::vector<object> TableHarness::sent() const {
  std::vector<object> out;
  for (const std::string& text : _traffic->sent) {
    auto message = json::parse_object(text);
    if (message && json::get_text(*message, "t") != "hello") out.push_back(*message);
  }
  return out;
}

std::vector<object> TableHarness::acts() const {
  std::vector<object> out;
  for (const object& message : sent()) {
    if (json::get_text(message, "t") == "act") out.push_back(json::get_object(message, "a"));
  }
  return out;
}

void TableHarness::clear_sent() {
  _traffic->sent.clear();
}

gui::Vec2 TableHarness::canvas(gui::Vec2 screen_point) const {
  return _screen->to_canvas(screen_point);
}

void TableHarness::tap(const gui::Control& control) {
  _harness.tap(control.to_canvas(control.size() * 0.5f));
}

std::vector<gui::Control*> TableHarness::find_all(const gui::Control& holder,
                                                  const std::string& kind) {
  std::vector<gui::Control*> out;
  collect(holder, kind, out);
  return out;
}

// Matches the whole text exactly, so a label that merely contains `text` is not found. The cast
// relies on the kind "Label" being reported by gui::Label.
std::vector<gui::Control*> TableHarness::labels_with(const gui::Control& holder,
                                                     const std::string& text) {
  std::vector<gui::Control*> out;
  for (gui::Control* c : find_all(holder, "Label")) {
    if (static_cast<gui::Label*>(c)->text() == text) out.push_back(c);
  }
  return out;
}

gui::Control* TableHarness::button_with(const gui::Control& holder, const std::string& caption) {
  for (gui::Control* c : find_all(holder, "Button")) {
    if (static_cast<gui::Button*>(c)->text() == caption) return c;
  }
  return nullptr;
}

// There are three names, so `count` must not exceed 3.
array seats(int count) {
  static const char* names[] = {"You", "Bori", "Chul"};
  array out;
  for (int i = 0; i < count; ++i) {
    out.push_back(object{{"name", names[i]}, {"avatar", i}, {"coins", 1000}});
  }
  return out;
}

array ids(const std::vector<int>& cards) {
  array out;
  for (int id : cards) out.push_back(id);
  return out;
}

// `n` sizes the per-player lists. Every player gets the same hand count as the player's own hand:
// with {5, 33} and three players, "hands" is [2, 2, 2]. The pile stays at 20 whatever the other
// cards are.
object view(const std::vector<int>& floor, const std::vector<int>& hand, int n) {
  array zeros, hands, scores, captured;
  for (int i = 0; i < n; ++i) {
    zeros.push_back(0);
    hands.push_back(static_cast<std::int64_t>(hand.size()));
    scores.push_back(
        object{{"total", 0}, {"counts", object{{"gwang", 0}, {"yeol", 0}, {"tti", 0}, {"pi", 0}}}});
    captured.push_back(array{});
  }
  return object{{"turn", 0},
                {"dealer", 0},
                {"phase", "play"},
                {"floor", ids(floor)},
                {"hand", ids(hand)},
                {"hands", hands},
                {"pile", 20},
                {"go", zeros},
                {"shakes", zeros},
                {"bombs", zeros},
                {"passes", zeros},
                {"scores", scores},
                {"captured", captured},
                {"threshold", n == 2 ? 7 : 3}};
}

// `n` has to match the one given to view(), since it is not read from the view. It also picks the
// room: two players sit in "mg-test", otherwise in "dv-rookie". The deadline is in milliseconds,
// 15 s here.
object playing(object v, array legal, int n) {
  return object{
      {"you", 0},
      {"phase", "playing"},
      {"round", 1},
      {"room", object{{"id", n == 2 ? "mg-test" : "dv-rookie"}, {"name", "Rookie"}, {"stake", 10}}},
      {"seats", seats(n)},
      {"view", std::move(v)},
      {"legal", std::move(legal)},
      {"deadline", 15000}};
}

object play_action(int card, bool can_shake) {
  object out{{"t", "play"}, {"card", card}};
  // The key is left out rather than sent as false.
  if (can_shake) out["canShake"] = true;
  return out;
}

}  // namespace drovik::test
