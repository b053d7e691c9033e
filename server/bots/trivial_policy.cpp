/*
 * Picks a move by fixed rules from the view alone, with no randomness or kept state, so equal
 * views give equal moves.
 */
#include "server/bots/trivial_policy.hpp"

namespace drovik::rules {

Action trivial_action(const SeatView& v) {
  if (v.legal.empty()) return {};
  if (v.phase == Phase::Drovik) {
    // A negative seat has no counter to read and counts as not having gone.
    const bool gone = v.seat >= 0 && v.go[static_cast<std::size_t>(v.seat)] > 0;
    return {gone ? ActionType::Stop : ActionType::Go};
  }
  for (const Action& a : v.legal) {
    if (a.t != ActionType::Play) continue;
    const int month = v.deck->month(a.card);
    for (int id : v.floor)
      if (v.deck->month(id) == month) return a;
  }
  for (const Action& a : v.legal)
    if (a.t == ActionType::Play) return a;
  return v.legal.front();
}

}  // namespace drovik::rules
