#pragma once
// The table as the server last described it: the snapshot of an "update" and the readers every
// part of the table screen shares. Each reader tolerates a missing or ill-typed field.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <boost/json.hpp>

namespace drovik {

// A per-seat list entry of a view: the number, 0 when missing.
std::int64_t seat_count(const boost::json::object& view, std::string_view key, int seat);
// A per-seat list entry of a view: the record, empty when missing.
const boost::json::object& seat_entry(const boost::json::object& view, std::string_view key,
                                      int seat);
// A per-seat list entry of a view: the list, empty when missing.
const boost::json::array& seat_list(const boost::json::object& view, std::string_view key,
                                    int seat);
// "x2", "x4", ...: the payout multiplier of that many shakes and bombs.
std::string multiplier_tag(std::int64_t shakes_and_bombs);

class TableSnapshot {
 public:
  // Takes the "st" of an update; `me` is its "you", -1 while watching.
  void apply(boost::json::object state);

  const boost::json::object& state() const { return _state; }
  bool empty() const { return _state.empty(); }
  int me() const { return _me; }
  std::string phase() const;
  // The round's view; empty between rounds.
  const boost::json::object& view() const;
  // The snapshot holds a round (its "view" is a record, even an empty one).
  bool has_view() const;
  const boost::json::object& my_seat() const;
  const boost::json::array& legal() const;
  // The seat whose turn it is, -1 outside a round.
  int turn() const;
  bool my_turn() const;
  // The same of a snapshot not applied (one the pipeline passes over).
  static bool my_turn_in(const boost::json::object& state);
  // The bottom seat is the player's, or seat 0 for a watcher.
  int bottom_seat() const { return _me >= 0 ? _me : 0; }
  // "You" for the own seat, the seat's name for another seated seat, "" otherwise.
  std::string seat_name(int seat) const;
  // The info panel's two lines for the bottom seat; `saved_name` stands in for a missing one.
  std::string info_text(const std::string& saved_name) const;

  // Each kind's cards among `ids`: the sake card with the junk when asked, the junk sorted by
  // value then id, the other kinds in the order given.
  static std::map<std::string, std::vector<int>> groups(const boost::json::array& ids,
                                                        bool sake_as_pi);
  // The capture kind under which a scoring part counts.
  static std::string part_kind(const std::string& part);

 private:
  boost::json::object _state;
  int _me = -1;
};

}  // namespace drovik
