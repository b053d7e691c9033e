#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "server/rules/outcome.hpp"

namespace drovik::rules {

// Always handled in this order: bright, animal, ribbon, junk.
enum class Kind { Gwang, Yeol, Tti, Pi };
const char* kind_name(Kind kind);  // "gwang", "yeol", "tti", "pi"

// The named sets scoring looks for; a card belongs to one at most.
enum class NamedSet { Godori, Hongdan, Cheongdan, Chodan, None };
inline constexpr int NAMED_SET_COUNT = 4;

struct Card {
  int id = 0;
  int month = 0;  // 1-12, 0 for bonus cards
  Kind kind = Kind::Pi;
  int pi = 1;  // junk value: 2 for double junk, 2 or 3 for bonus cards
  bool bonus = false;
  bool sake = false;  // the month-9 cup that counts as an animal or as double junk
  NamedSet set = NamedSet::None;
  std::string name;
};

// The card catalogue. Ids index `cards`.
struct Deck {
  std::vector<Card> cards;

  bool valid(int id) const { return id >= 0 && id < static_cast<int>(cards.size()); }
  const Card& card(int id) const { return cards[static_cast<std::size_t>(id)]; }
  int month(int id) const { return card(id).month; }
  // The ids of the named sets, found by month and kind.
  std::vector<int> godori;     // the animals of months 2, 4 and 8
  std::vector<int> hongdan;    // the ribbons of months 1-3
  std::vector<int> cheongdan;  // the ribbons of months 6, 9, 10
  std::vector<int> chodan;     // the ribbons of months 4, 5, 7
  int rain_man = -1;           // the bright of month 12
};

// Parses the text of the card catalogue file (an object with a "cards" list).
Outcome<std::shared_ptr<const Deck>> load_deck(std::string_view json_text);

}  // namespace drovik::rules
