#include <algorithm>
#include <array>

#include "server/rules/round.hpp"

namespace drovik::rules {

std::vector<Action> legal(const Round& r, int seat) {
  std::vector<Action> out;
  if (r.over || seat != r.turn || seat < 0 || seat >= r.seats) return out;
  if (r.phase == Phase::Pick) {
    for (int id : r.pick) out.push_back({ActionType::Pick, id});
    return out;
  }
  if (r.phase == Phase::Drovik) {
    out.push_back({ActionType::Go});
    out.push_back({ActionType::Stop});
    return out;
  }
  const Deck& deck = *r.deck;
  const auto& hand = r.hands[static_cast<std::size_t>(seat)];
  // Cards per month (0-12) in the hand and on the floor, counted once.
  std::array<int, 13> in_hand{}, on_floor{};
  for (int id : hand) ++in_hand[static_cast<std::size_t>(deck.month(id))];
  for (int id : r.floor) ++on_floor[static_cast<std::size_t>(deck.month(id))];
  std::vector<int> bomb_months;
  out.reserve(hand.size() + 2);
  for (int id : hand) {
    Action a{ActionType::Play, id};
    const int m = deck.month(id);
    if (m > 0) {
      const int held = in_hand[static_cast<std::size_t>(m)];
      const int lying = on_floor[static_cast<std::size_t>(m)];
      // Three held: with the fourth on the floor they bomb it, otherwise they may be shown.
      a.can_shake = held >= 3 && lying == 0;
      if (held == 3 && lying == 1 &&
          std::find(bomb_months.begin(), bomb_months.end(), m) == bomb_months.end())
        bomb_months.push_back(m);
    }
    out.push_back(a);
  }
  for (int m : bomb_months) {
    Action b{ActionType::Bomb};
    b.month = m;
    out.push_back(b);
  }
  // A pass (earned by a bomb) or an empty hand leaves only the flip.
  if (!r.pile.empty() && (r.passes[static_cast<std::size_t>(seat)] > 0 || hand.empty()))
    out.push_back({ActionType::Flip});
  return out;
}

boost::json::array legal_json(const Round& r, int seat) {
  boost::json::array a;
  for (const auto& act : legal(r, seat)) a.push_back(action_json(act));
  return a;
}

}  // namespace drovik::rules
