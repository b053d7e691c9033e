/*
 * Cuts a received table message down to what the table can hold, changing it in place. A general
 * pass walks the whole JSON tree and limits numbers, texts, keys, lists, records and depth; a
 * second pass then narrows the fields the table counts with or indexes by, such as seats, cards
 * and counts. The event list takes its own route: it is lifted out before the general pass, its
 * entries go through both passes singly, and it is put back last. Helpers skip fields that are
 * missing or of another type.
 */
#include "client/game/table_bounds.hpp"

#include <algorithm>
#include <limits>
#include <string_view>

#include <boost/json.hpp>

#include "platform/json/loose.hpp"

namespace drovik {
namespace {

using boost::json::array;
using boost::json::object;
using boost::json::value;

// Deeper than any record of the protocol; the parser refuses deeper text anyway.
constexpr int MAX_DEPTH = 32;

// The length of the longest prefix of at most `max` bytes that ends on a character boundary.
std::size_t utf8_cut(std::string_view text, std::size_t max) {
  // This return also guards the loop below: past it the text is longer than `max`, so text[max]
  // exists.
  if (text.size() <= max) return text.size();
  // Steps back while the first byte left out is a continuation byte. With a two-byte character at
  // bytes 0 and 1 and `max` 1, byte 1 is a continuation, so the cut falls to 0 and the whole
  // character goes.
  std::size_t end = max;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  return end;
}

void cut_text(boost::json::string& text, std::size_t max) {
  text.resize(utf8_cut(text, max));
}

void bound_value(value& v, std::size_t text_max, int depth);

void bound_list(array& list, std::size_t text_max, int depth, std::size_t max_entries) {
  if (list.size() > max_entries) list.resize(max_entries);
  for (value& entry : list) bound_value(entry, text_max, depth + 1);
}

// Surplus keys go from the end, so the first MAX_KEYS stay in their order. The values are bounded
// last, after any rebuilding, so no time goes into entries that are dropped.
void bound_record(object& record, std::size_t text_max, int depth) {
  while (record.size() > TableBounds::MAX_KEYS) record.erase(std::prev(record.end()));
  const bool long_key = std::any_of(record.begin(), record.end(), [&](const auto& entry) {
    return entry.key().size() > text_max;
  });
  if (long_key) {
    // Keys cannot be changed in place: the record is built again, in its order.
    object rebuilt;
    for (auto& entry : record) {
      // Two long keys may become equal once cut; emplace leaves an existing key alone, so the
      // first of them keeps its value.
      const std::string_view key(entry.key().data(), utf8_cut(entry.key(), text_max));
      rebuilt.emplace(key, std::move(entry.value()));
    }
    record = std::move(rebuilt);
  }
  for (auto& entry : record) bound_value(entry.value(), text_max, depth + 1);
}

// Recurses through lists and records, one depth step per level. The message itself is depth 0, so
// a value at depth 33 becomes null with all it holds, which limits the recursion.
void bound_value(value& v, std::size_t text_max, int depth) {
  if (depth > MAX_DEPTH) {
    v = nullptr;
    return;
  }
  switch (v.kind()) {
    case boost::json::kind::int64:
    case boost::json::kind::uint64:
    case boost::json::kind::double_:
      // Doubles become integers here too. With 64 entries of at most 10^15 each, a record's sum
      // stays within 6.4 * 10^16, far inside 64 bits.
      v = json::to_int_in(v, -TableBounds::MAX_NUMBER, TableBounds::MAX_NUMBER, 0);
      break;
    case boost::json::kind::string:
      cut_text(v.get_string(), text_max);
      break;
    case boost::json::kind::array:
      bound_list(v.get_array(), text_max, depth, TableBounds::DECK);
      break;
    case boost::json::kind::object:
      bound_record(v.get_object(), text_max, depth);
      break;
    default:
      break;
  }
}

// ---- the fields the table counts with, indexes by or lays out

object* record_at(object& holder, std::string_view key) {
  // Null stands for both a missing key and a value that is no object, so callers need one test.
  value* found = holder.if_contains(key);
  return found ? found->if_object() : nullptr;
}

array* list_at(object& holder, std::string_view key) {
  value* found = holder.if_contains(key);
  return found ? found->if_array() : nullptr;
}

// Only numbers are touched: a text or null stays for the readers' defaults. In a count's range of
// 0 to 51, 60 becomes 51 and -4 becomes 0.
void clamp_number(value& v, std::int64_t low, std::int64_t high) {
  if (v.is_number()) v = json::to_int_in(v, low, high, low);
}

void clamp_field(object& holder, std::string_view key, std::int64_t low, std::int64_t high) {
  if (value* found = holder.if_contains(key)) clamp_number(*found, low, high);
}

// A seat outside the table is no seat at all: never a neighbour's by clamping.
void seat_value(value& v, int players) {
  if (!v.is_number()) return;
  // Compared in 64 bits before anything narrows it: 4294967296 passes the general limit but would
  // turn into seat 0 as a 32-bit int. With three players, 2 stays and 3 becomes -1.
  const std::int64_t seat = json::to_int(v);
  v = seat >= 0 && seat < players ? seat : std::int64_t{-1};
}

void seat_field(object& holder, std::string_view key, int players) {
  if (value* found = holder.if_contains(key)) seat_value(*found, players);
}

// Cuts entries beyond the last seat but never pads, so a list may still be shorter than the number
// of players. Returns null when there is no list.
array* per_seat(object& holder, std::string_view key, int players) {
  array* list = list_at(holder, key);
  if (list && list->size() > static_cast<std::size_t>(players)) {
    list->resize(static_cast<std::size_t>(players));
  }
  return list;
}

void count_field(object& holder, std::string_view key) {
  clamp_field(holder, key, 0, TableBounds::DECK);
}

void counts_per_seat(object& holder, std::string_view key, int players) {
  if (array* list = per_seat(holder, key, players)) {
    for (value& count : *list) clamp_number(count, 0, TableBounds::DECK);
  }
}

void card_value(value& v) {
  // The upper limit lets readers cast an id to int without wrapping: 5000000000 becomes
  // 2147483647, not some other card's id.
  clamp_number(v, -1, std::numeric_limits<int>::max());
}

void card_field(object& holder, std::string_view key) {
  if (value* found = holder.if_contains(key)) card_value(*found);
}

void card_list(array& list, std::size_t max = TableBounds::DECK) {
  if (list.size() > max) list.resize(max);
  for (value& card : list) card_value(card);
}

void card_list_field(object& holder, std::string_view key, std::size_t max = TableBounds::DECK) {
  if (array* list = list_at(holder, key)) card_list(*list, max);
}

void bound_mission(object& holder) {
  if (object* mission = record_at(holder, "mission")) {
    card_list_field(*mission, "cards", TableBounds::MAX_PICK);
  }
}

void bound_score(value& entry) {
  object* score = entry.if_object();
  if (!score) return;
  if (object* counts = record_at(*score, "counts")) {
    // "counts" is a record keyed by kind, not a list, so the limit goes on each value whatever its
    // key.
    for (auto& kind : *counts) clamp_number(kind.value(), 0, TableBounds::DECK);
  }
}

// "hand" is a list of card ids, while "hands" holds one card count per seat, so they are bounded
// by different helpers.
void bound_view(object& view, int players) {
  seat_field(view, "turn", players);
  seat_field(view, "dealer", players);
  card_list_field(view, "floor");
  card_list_field(view, "hand");
  card_list_field(view, "pick", TableBounds::MAX_PICK);
  count_field(view, "pile");
  for (const char* key : {"hands", "go", "shakes", "bombs", "passes"}) {
    counts_per_seat(view, key, players);
  }
  if (array* scores = per_seat(view, "scores", players)) {
    for (value& score : *scores) bound_score(score);
  }
  // "captured" every seat's cards; "open" every seat's hand, in a replay.
  for (const char* key : {"captured", "open"}) {
    if (array* per = per_seat(view, key, players)) {
      for (value& seat : *per) {
        if (array* cards = seat.if_array()) card_list(*cards);
      }
    }
  }
  bound_mission(view);
}

void bound_result(object& result, int players) {
  seat_field(result, "winner", players);
  // Only the length is fitted to the seats; the amounts keep the wide range of the general pass,
  // since coins are not limited by the deck.
  per_seat(result, "coins", players);
  if (array* lines = list_at(result, "lines")) {
    for (value& line : *lines) {
      if (object* record = line.if_object()) seat_field(*record, "seat", players);
    }
  }
  bound_mission(result);
}

void bound_state(object& st, int players) {
  seat_field(st, "you", players);
  per_seat(st, "seats", players);
  if (object* view = record_at(st, "view")) bound_view(*view, players);
  if (array* legal = list_at(st, "legal")) {
    for (value& action : *legal) {
      if (object* record = action.if_object()) card_field(*record, "card");
    }
  }
  if (object* result = record_at(st, "result")) bound_result(*result, players);
}

// In one pass over the event's fields: a message may hold tens of thousands of events.
void bound_event(value& entry, int players) {
  object* event = entry.if_object();
  if (!event) return;
  for (auto& field : *event) {
    const std::string_view key = field.key();
    value& v = field.value();
    if (key == "seat" || key == "from" || key == "to") {
      seat_value(v, players);
    } else if (key == "card") {
      card_value(v);
    } else if (key == "cards") {
      if (array* list = v.if_array()) card_list(*list);
    } else if (key == "n") {
      clamp_number(v, 0, TableBounds::DECK);
    } else if (key == "mission") {
      if (object* mission = v.if_object())
        card_list_field(*mission, "cards", TableBounds::MAX_PICK);
    }
  }
}

}  // namespace

void TableBounds::apply(object& message, int players) {
  // At least one seat, so the later casts of `players` to an unsigned size cannot wrap.
  players = std::clamp(players, 1, static_cast<int>(DECK));
  // Every type other than "update", a missing one included, gets the longer text limit.
  const bool notice = json::get_text_view(message, "t") != "update";
  const std::size_t text_max = notice ? MAX_NOTICE : MAX_TEXT;
  // The events are bounded one by one: their list keeps its length (see the header).
  // Moved out and back within the message's own storage, so neither move copies the list.
  value events(message.storage());
  // Swapping leaves null under "ev", which the general pass ignores. An "ev" that is no array
  // stays in the message and is bounded like any other value.
  if (value* found = message.if_contains("ev"); found && found->is_array()) events.swap(*found);
  bound_record(message, text_max, 0);
  if (object* st = record_at(message, "st")) bound_state(*st, players);
  seat_field(message, "seat", players);  // an emote's
  if (array* list = events.if_array()) {
    for (value& event : *list) {
      // The general pass comes first, so the field rules work on an event whose lists and keys are
      // already cut.
      bound_value(event, text_max, 1);
      bound_event(event, players);
    }
    message["ev"] = std::move(events);
  }
}

}  // namespace drovik
