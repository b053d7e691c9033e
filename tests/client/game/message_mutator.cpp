/*
 * Builds the texts that a fuzz run feeds to the table screen. Each call to next() takes a
 * well-formed message, picks random places in its tree and damages them, then serialises the
 * result, now and then cut short and with its size kept within a cap. All choices come from one
 * generator held by the object, so a message depends on the seed and on every call before it. To
 * get a failing message back, replay the calls from the start; adding or moving a single draw
 * changes everything after it.
 */
#include "tests/client/game/message_mutator.hpp"

#include <algorithm>
#include <limits>
#include <utility>
#include <vector>

#include "tests/client/game/table_harness.hpp"

namespace drovik::test {
namespace {

using boost::json::array;
using boost::json::object;
using boost::json::value;

// The last name is an unknown kind, so about one event in sixteen is already strange before
// anything is broken.
constexpr const char* EVENT_KINDS[] = {
    "deal",  "play", "flip", "capture", "steal", "bonus",  "special", "bomb",
    "shake", "go",   "stop", "nagari",  "pass",  "drovik", "result",  "no-such-event"};
constexpr const char* MESSAGE_KINDS[] = {"update", "emote", "error", "kicked", "hello", "mystery"};

// Every value below `root`, itself included, in tree order.
void collect(value& v, std::vector<value*>& out) {
  // The pointers lead into the tree itself and hold only until it changes, which is why _mutate
  // collects them afresh for each break.
  out.push_back(&v);
  if (auto* list = v.if_array()) {
    for (value& entry : *list) collect(entry, out);
  } else if (auto* record = v.if_object()) {
    for (auto& entry : *record) collect(entry.value(), out);
  }
}

}  // namespace

MessageMutator::MessageMutator(std::uint32_t seed, int players)
    : _random(seed), _players(players) {}

// Both bounds of the distribution are inclusive, hence n - 1. n must be at least 1, so callers
// check for empty containers first.
int MessageMutator::_below(int n) {
  return std::uniform_int_distribution<int>(0, n - 1)(_random);
}

std::string MessageMutator::next() {
  value message = _valid();
  const int breaks = 1 + _below(4);
  // A later break may land inside what an earlier one put in. Some do nothing, such as a shuffle
  // aimed at a number, so a message can also come out intact.
  for (int i = 0; i < breaks; ++i) _mutate(message);
  std::string text = boost::json::serialize(message);
  // The new length runs from 0 to the full size, so the text may become empty or stay whole.
  if (_below(50) == 0)
    text.resize(static_cast<std::size_t>(_below(static_cast<int>(text.size()) + 1)));
  // Breaks can multiply: a list of 20000 numbers, repeated up to 299 times by its parent array,
  // runs to many megabytes. Such a text gives way to a tiny update that still parses.
  if (text.size() > MAX_BYTES) text = R"({"t":"update","st":{},"ev":[]})";
  return text;
}

object MessageMutator::_valid() {
  // Eight messages in ten are updates, the kind with the most structure to break.
  switch (_below(10)) {
    case 0:
      return object{{"t", "emote"}, {"seat", _below(3)}, {"id", _below(6)}};
    case 1:
      return object{{"t", "error"}, {"msg", "That move is not allowed now"}, {"fatal", false}};
    default:
      return _update();
  }
}

object MessageMutator::_update() {
  // Cards are drawn independently, so one may appear twice or lie both on the floor and in the
  // hand. Hands go up to 50, the floor only to 47.
  std::vector<int> floor, hand;
  for (int i = 0, count = _below(9); i < count; ++i) floor.push_back(_below(48));
  for (int i = 0, count = _below(11); i < count; ++i) hand.push_back(_below(51));
  object v = view(floor, hand, _players);
  v["turn"] = _below(_players);
  const char* phases[] = {"play", "drovik", "pick"};
  v["phase"] = phases[_below(3)];
  v["pick"] = array{_below(48), _below(48)};
  if (_below(2)) v["mission"] = object{{"mult", 2}, {"cards", array{_below(48), _below(48)}}};
  array legal;
  for (int card : hand) legal.push_back(play_action(card, _below(4) == 0));
  if (_below(3) == 0) legal.push_back(object{{"t", "flip"}});
  if (_below(4) == 0) legal.push_back(object{{"t", "bomb"}, {"month", 1 + _below(12)}});
  object st = playing(std::move(v), std::move(legal), _players);
  // Counts updates only; emotes and errors leave it alone.
  st["round"] = ++_round;
  // "playing" stands twice to get half of the draws. The result below is drawn separately, so a
  // "result" phase may lack one and another phase may carry one.
  const char* table_phases[] = {"playing", "playing", "waiting", "result"};
  st["phase"] = table_phases[_below(4)];
  st["countdown"] = _below(20000);
  if (_below(3) == 0) {
    st["result"] =
        object{{"winner", _below(_players)},
               {"score", _below(20)},
               {"breakdown", object{{"parts", object{{"pi", 1}, {"godori", 5}}}}},
               {"lines",
                array{object{{"seat", 1}, {"mults", array{object{{"kind", "pibak"}, {"x", 2}}}}}}},
               {"coins", array{100, -50, -50}},
               {"levelUps", object{{"0", object{{"level", 3}, {"reward", 500}}}}}};
  }
  return object{{"t", "update"}, {"st", std::move(st)}, {"ev", _events()}};
}

array MessageMutator::_events() {
  array out;
  for (int i = 0, count = _below(6); i < count; ++i) {
    const char* kind = EVENT_KINDS[_below(static_cast<int>(std::size(EVENT_KINDS)))];
    // Every event gets the same fields whatever its kind, so a handler also meets fields it has no
    // use for.
    object e{{"e", kind}, {"seat", _below(_players)}, {"card", _below(51)}};
    e["cards"] = array{_below(48), _below(48), _below(48)};
    e["from"] = _below(_players);
    e["to"] = _below(_players);
    e["n"] = 1 + _below(4);
    e["kind"] = _below(2) ? "ppeok" : "sseul";
    if (_below(4) == 0) e["mission"] = object{{"mult", 3}, {"combo", "godori"}};
    out.push_back(std::move(e));
  }
  return out;
}

void MessageMutator::_mutate(value& root) {
  std::vector<value*> nodes;
  collect(root, nodes);
  // Each node is equally likely, the root included, so the whole message can be replaced. Once a
  // huge list is in, most later breaks fall on its numbers.
  value& target = *nodes[static_cast<std::size_t>(_below(static_cast<int>(nodes.size())))];
  _break(target);
}

void MessageMutator::_break(value& target) {
  // Numbers hold two of the twelve cases. Those that need an object or an array leave other
  // targets untouched.
  switch (_below(12)) {
    case 0:
      if (auto* record = target.if_object(); record && !record->empty()) {
        auto it = record->begin() + _below(static_cast<int>(record->size()));
        record->erase(it);  // a field removed
      }
      break;
    case 1: {
      const value wrong[] = {value("x"),      value(true),    value(nullptr),
                             value(object{}), value(array{}), value(-1)};
      target = wrong[_below(static_cast<int>(std::size(wrong)))];
      break;
    }
    case 2:
    case 3:
      target = _hostile_number();
      break;
    case 4:
      target = _huge_list();
      break;
    case 5:
      target = _deep(20 + _below(20));
      break;
    case 6:
      // The index reaches only the first three bytes: A, Z or 0xC3. A run of 0xC3 is not valid
      // UTF-8, since each one calls for a continuation byte that never follows.
      target = std::string(static_cast<std::size_t>(1 + _below(20000)), "AZ\xC3\xA9"[_below(3)]);
      break;
    case 7:
      if (auto* record = target.if_object()) {
        // Legal actions carry a "t" as well, so a "flip" may turn into a "kicked" while its other
        // fields stay.
        if (record->contains("t")) {
          (*record)["t"] = MESSAGE_KINDS[_below(static_cast<int>(std::size(MESSAGE_KINDS)))];
        } else if (record->contains("e")) {
          (*record)["e"] = EVENT_KINDS[_below(static_cast<int>(std::size(EVENT_KINDS)))];
        }
      }
      break;
    case 8:
      if (auto* list = target.if_array()) std::shuffle(list->begin(), list->end(), _random);
      break;
    case 9:
      if (auto* list = target.if_array(); list && !list->empty()) {
        // Copied out first, because the list may move its elements as it grows.
        const value repeated = (*list)[0];
        for (int i = 0, count = _below(300); i < count; ++i) list->push_back(repeated);
      }
      break;
    case 10:
      if (auto* record = target.if_object()) {
        for (int i = 0, count = _below(2000); i < count; ++i) {
          (*record)["k" + std::to_string(i)] = i;  // many unknown keys
        }
      }
      break;
    default:
      if (auto* record = target.if_object()) {
        // The key is added where the object lacks it, so an event can suddenly hold "hands".
        const char* keys[] = {"you", "turn", "dealer", "seat", "hands", "go", "pile", "deadline"};
        (*record)[keys[_below(static_cast<int>(std::size(keys)))]] = _hostile_number();
      }
      break;
  }
}

value MessageMutator::_hostile_number() {
  switch (_below(10)) {
    case 0:
      return std::numeric_limits<std::int64_t>::max();
    case 1:
      return std::numeric_limits<std::int64_t>::min();
    case 2:
      return std::numeric_limits<std::uint64_t>::max();
    case 3:
      return 1e300;
    case 4:
      return -1e300;
    case 5:
      return -300.0;  // written -3E2
    case 6:
      return 0.5;
    case 7:
      return 2147483647;
    case 8:
      return -1;
    default:
      // At most 1000039999, which still fits a 32-bit int, unlike the extremes above.
      return 40000 + _below(1000000000);
  }
}

value MessageMutator::_huge_list() {
  array list;
  const int count = 1 + _below(20000);
  list.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) list.push_back(_below(60));
  return list;
}

// Gives depth + 1 nested arrays, 21 to 40 with the depths asked for above, on both sides of the 32
// levels Boost.JSON parses by default.
value MessageMutator::_deep(int depth) {
  value v = array{1};
  for (int i = 0; i < depth; ++i) v = array{std::move(v)};
  return v;
}

}  // namespace drovik::test
