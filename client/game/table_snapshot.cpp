/*
 * Holds the table state applied last and answers questions about it: whose turn it is, what a seat
 * is called, what the info panel says. `apply` replaces the whole record, and the other methods
 * read from it on demand, keeping only the player's seat apart. Missing seats and fields are read
 * as empty values or -1, so callers can ask without checking first. The free functions read one
 * seat's entry from the per-seat lists of a view.
 */
#include "client/game/table_snapshot.hpp"

#include <algorithm>
#include <memory>
#include <utility>

#include "client/game/table_geometry.hpp"
#include "client/services/cards.hpp"
#include "platform/json/loose.hpp"

namespace drovik {

namespace {

using json::get_int;
using json::get_list;
using json::get_text;

std::size_t kind_index(const std::string& kind) {
  for (std::size_t k = 0; k < TableGeometry::KINDS.size(); ++k) {
    if (kind == TableGeometry::KINDS[k]) return k;
  }
  // An unknown group gets the last index used here, so each card lands in some kind.
  return 3;
}

const boost::json::value& seat_value(const boost::json::object& view, std::string_view key,
                                     int seat) {
  // Static, so the reference returned for a seat outside the list stays valid; the converters
  // below turn this null into their own empty value.
  static const boost::json::value none;
  const boost::json::array& list = get_list(view, key);
  if (seat < 0 || static_cast<std::size_t>(seat) >= list.size()) return none;
  return list[static_cast<std::size_t>(seat)];
}

}  // namespace

std::int64_t seat_count(const boost::json::object& view, std::string_view key, int seat) {
  return json::to_int(seat_value(view, key, seat));
}

const boost::json::object& seat_entry(const boost::json::object& view, std::string_view key,
                                      int seat) {
  return json::to_object(seat_value(view, key, seat));
}

const boost::json::array& seat_list(const boost::json::object& view, std::string_view key,
                                    int seat) {
  return json::to_list(seat_value(view, key, seat));
}

std::string multiplier_tag(std::int64_t shakes_and_bombs) {
  // Each shake or bomb doubles: 1 gives "x2", 3 gives "x8". The cap of 62 keeps the shift inside a
  // signed 64-bit number. The count must not be negative.
  return "x" + std::to_string(std::int64_t{1} << std::min<std::int64_t>(shakes_and_bombs, 62));
}

void TableSnapshot::apply(boost::json::object state) {
  // Taken with its own storage (the arena of the message it came in): a move assignment would
  // copy it into this record's.
  std::destroy_at(&_state);
  // References handed out earlier by `view`, `legal` or `my_seat` point into the old record and
  // must not be kept across this call.
  std::construct_at(&_state, std::move(state));
  // A state without "you" gives -1, which stands for a watcher.
  _me = static_cast<int>(get_int(_state, "you", -1));
}

std::string TableSnapshot::phase() const {
  return get_text(_state, "phase");
}

const boost::json::object& TableSnapshot::view() const {
  return json::get_object(_state, "view");
}

// Tells a missing view from an empty one, which `view` alone cannot.
bool TableSnapshot::has_view() const {
  const boost::json::value* view = _state.if_contains("view");
  return view && view->is_object();
}

const boost::json::object& TableSnapshot::my_seat() const {
  const boost::json::array& seats = get_list(_state, "seats");
  static const boost::json::value none;
  if (_me < 0 || static_cast<std::size_t>(_me) >= seats.size()) return json::to_object(none);
  return json::to_object(seats[static_cast<std::size_t>(_me)]);
}

const boost::json::array& TableSnapshot::legal() const {
  return get_list(_state, "legal");
}

int TableSnapshot::turn() const {
  // Outside the playing phase a turn left in the view does not count.
  if (!has_view() || phase() != "playing") return -1;
  return static_cast<int>(get_int(view(), "turn", -1));
}

bool TableSnapshot::my_turn() const {
  // Both sides are -1 for a watcher when nobody is on turn, so the seat must be tested as well.
  return _me >= 0 && turn() == _me;
}

// The same rule as `my_turn`, for a state that is passed over without being applied. The two must
// agree, or the turn count in the pipeline would go wrong.
bool TableSnapshot::my_turn_in(const boost::json::object& state) {
  const std::int64_t me = get_int(state, "you", -1);
  const boost::json::value* view = state.if_contains("view");
  if (me < 0 || !view || !view->is_object() || get_text(state, "phase") != "playing") return false;
  return get_int(view->get_object(), "turn", -1) == me;
}

std::string TableSnapshot::seat_name(int seat) const {
  // Without the second test a watcher's -1 would match seat -1 and be called "You".
  if (seat == _me && _me >= 0) return "You";
  const boost::json::array& seats = get_list(_state, "seats");
  if (seat < 0 || static_cast<std::size_t>(seat) >= seats.size()) return "";
  const boost::json::value& entry = seats[static_cast<std::size_t>(seat)];
  return entry.is_object() ? get_text(entry.get_object(), "name") : "";
}

// Gives two lines, the name and the figures, with the line break there even when the second is
// empty. A total of 7 with 2 GO, one shake and one bomb reads "7 PTS  2 GO  x4"; counts of zero
// are left out.
std::string TableSnapshot::info_text(const std::string& saved_name) const {
  const boost::json::object& seat = my_seat();
  std::string first = get_text(seat, "name", saved_name);
  if (!json::has(seat, "name")) first = saved_name;
  if (!has_view()) return first + "\n" + (json::get_flag(_state, "queued") ? "WATCHING" : "");

  const boost::json::object& v = view();
  const int bottom = bottom_seat();
  std::string second = std::to_string(get_int(seat_entry(v, "scores", bottom), "total")) + " PTS";
  if (const auto go = seat_count(v, "go", bottom); go > 0) {
    second += "  " + std::to_string(go) + " GO";
  }
  const auto risk = seat_count(v, "shakes", bottom) + seat_count(v, "bombs", bottom);
  if (risk > 0) second += "  " + multiplier_tag(risk);
  if (const auto passes = seat_count(v, "passes", bottom); passes > 0) {
    second += "  " + std::to_string(passes) + " FREE";
  }
  return first + "\n" + second;
}

std::map<std::string, std::vector<int>> TableSnapshot::groups(const boost::json::array& ids,
                                                              bool sake_as_pi) {
  std::map<std::string, std::vector<int>> out;
  // Indexing creates the entry, so each kind is present even with no cards.
  for (const char* kind : TableGeometry::KINDS) out[kind];
  for (const boost::json::value& v : ids) {
    const int id = static_cast<int>(json::to_int(v, -1));
    out[TableGeometry::KINDS[kind_index(cards().group(id, sake_as_pi))]].push_back(id);
  }
  std::vector<int>& junk = out["pi"];
  // Lowest value first, then by id, so the order does not depend on when the cards were taken.
  std::stable_sort(junk.begin(), junk.end(), [](int a, int b) {
    const int va = cards().pi_value(a), vb = cards().pi_value(b);
    return va != vb ? va < vb : a < b;
  });
  return out;
}

// Maps a scoring part to the kind of card it is made of: "godori" belongs to "yeol" and the three
// "dan" sets to "tti". Anything else counts as "pi".
std::string TableSnapshot::part_kind(const std::string& part) {
  if (part == "gwang") return "gwang";
  if (part == "yeol" || part == "godori") return "yeol";
  if (part == "tti" || part == "hongdan" || part == "cheongdan" || part == "chodan") return "tti";
  return "pi";
}

}  // namespace drovik
