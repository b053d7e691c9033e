/*
 * Draws a round's mission, tests whether a set of captured cards fulfils it and writes it as JSON.
 * A mission with ids in `cards` is a card mission; otherwise `combo` decides, and both the test
 * and the JSON check `cards` first.
 */
#include "server/rules/mission.hpp"

#include <algorithm>

#include "server/rules/scoring.hpp"

namespace drovik::rules {
namespace {

const char* const COMBOS[] = {"godori", "hongdan", "cheongdan", "chodan", "gwang"};

bool has(const std::vector<int>& ids, int id) {
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}

bool has_all(const std::vector<int>& ids, const std::vector<int>& set) {
  return std::all_of(set.begin(), set.end(), [&](int id) { return has(ids, id); });
}

}  // namespace

Mission random_mission(const Deck& deck, Rng& rng) {
  Mission m;
  // The draws come in a fixed order (multiplier, kind, then combination or cards); reordering them
  // would change the mission a seed yields.
  m.mult = 2 + rng.below(2);
  if (rng.below(2) == 0) {
    m.combo = COMBOS[rng.below(5)];
    return m;
  }
  std::vector<int> month_cards;
  for (const auto& c : deck.cards)
    if (!c.bonus) month_cards.push_back(c.id);
  const int n = static_cast<int>(month_cards.size());
  const int a = rng.below(n);
  // Gets two different cards with one draw each: `b` comes from one fewer value and steps over
  // `a`. With a = 5, a drawn 5 becomes 6 and a drawn 4 stays.
  int b = rng.below(n - 1);
  if (b >= a) ++b;
  m.cards = {month_cards[static_cast<std::size_t>(a)], month_cards[static_cast<std::size_t>(b)]};
  return m;
}

bool mission_done(const Deck& deck, const Mission& m, const std::vector<int>& captured) {
  if (!m.cards.empty()) return has_all(captured, m.cards);
  if (m.combo == "godori") return has_all(captured, deck.godori);
  if (m.combo == "hongdan") return has_all(captured, deck.hongdan);
  if (m.combo == "cheongdan") return has_all(captured, deck.cheongdan);
  if (m.combo == "chodan") return has_all(captured, deck.chodan);
  if (m.combo == "gwang") return score_captures(deck, captured).gwang >= 3;
  // An empty or unknown combination is never done.
  return false;
}

boost::json::object mission_json(const Mission& m, bool with_done, bool done,
                                 boost::json::storage_ptr sp) {
  boost::json::object o(3, sp);
  o["mult"] = m.mult;
  if (!m.cards.empty()) {
    boost::json::array cards(sp);
    cards.reserve(m.cards.size());
    for (int id : m.cards) cards.push_back(id);
    o["cards"] = std::move(cards);
  } else {
    o["combo"] = m.combo;
  }
  if (with_done) o["done"] = done;
  return o;
}

}  // namespace drovik::rules
