#pragma once
#include <boost/json.hpp>
#include <string>
#include <vector>

#include "server/rules/deck.hpp"
#include "server/rules/rng.hpp"

namespace drovik::rules {

// The round's mission: two named cards, or a combination ("godori", "hongdan", "cheongdan",
// "chodan", "gwang" = three or more brights); `mult` (2 or 3) multiplies the payout when the
// winner achieved it.
struct Mission {
  int mult = 2;
  std::vector<int> cards;  // two ids for a card mission, empty for a combination
  std::string combo;

  bool operator==(const Mission&) const = default;
};

Mission random_mission(const Deck& deck, Rng& rng);
bool mission_done(const Deck& deck, const Mission& m, const std::vector<int>& captured);
// With `done` only when `with_done` (the result carries it, the view does not).
boost::json::object mission_json(const Mission& m, bool with_done = false, bool done = false,
                                 boost::json::storage_ptr sp = {});

}  // namespace drovik::rules
