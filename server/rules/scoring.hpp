#pragma once
#include <array>
#include <boost/json.hpp>
#include <cstddef>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "server/rules/deck.hpp"

namespace drovik::rules {

// Part keys in the order the breakdown shows them.
inline constexpr const char* PART_KEYS[] = {"gwang",   "yeol",      "godori", "tti",
                                            "hongdan", "cheongdan", "chodan", "pi"};

// Scoring parts with their points, in PART_KEYS order, at most one per key: held in place, so
// scoring a seat takes nothing from the heap.
class ScoreParts {
 public:
  using value_type = std::pair<const char*, int>;  // the key is one of PART_KEYS

  void emplace_back(const char* key, int points) { _items[_size++] = {key, points}; }
  const value_type* begin() const { return _items.data(); }
  const value_type* end() const { return _items.data() + _size; }
  std::size_t size() const { return _size; }
  bool empty() const { return _size == 0; }
  bool operator==(const ScoreParts&) const = default;

 private:
  std::array<value_type, std::size(PART_KEYS)> _items{};
  std::size_t _size = 0;
};

// A seat's points from its captures.
struct ScoreCard {
  int total = 0;                             // the sum of `parts`; GO points are not included
  int gwang = 0, yeol = 0, tti = 0, pi = 0;  // counts per kind (junk by value)
  ScoreParts parts;                          // scoring parts with points > 0
  bool sake_as_pi = false;

  int part(const std::string& key) const;  // 0 when absent
  bool operator==(const ScoreCard&) const = default;
};

// What a seat's captures hold, counted in one pass over them: every reading of the sake cup is
// scored from these counts.
struct CaptureTally {
  int gwang = 0, yeol = 0, tti = 0, pi = 0;  // the sake cup left out
  bool rain_man = false, sake = false;
  std::array<int, NAMED_SET_COUNT> sets{};  // cards held of each named set

  int held(NamedSet set) const {
    return set == NamedSet::None ? 0 : sets[static_cast<std::size_t>(set)];
  }
  bool operator==(const CaptureTally&) const = default;
};
CaptureTally tally_captures(const Deck& deck, const std::vector<int>& captured);

// Scores captures; the sake cup goes wherever it scores more (an animal on a tie).
ScoreCard score_captures(const Deck& deck, const std::vector<int>& captured);
ScoreCard score_captures(const CaptureTally& tally);
// Every way the captures may be read: the sake cup as an animal first, then as double junk
// when the seat holds it.
std::vector<ScoreCard> score_readings(const Deck& deck, const std::vector<int>& captured);
boost::json::object score_json(const ScoreCard& s, boost::json::storage_ptr sp = {});

}  // namespace drovik::rules
