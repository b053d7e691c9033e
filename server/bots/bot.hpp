#pragma once
#include <cstdint>

#include "server/rules/action.hpp"
#include "server/rules/rng.hpp"
#include "server/rules/round.hpp"

namespace drovik::rules {

// The house bot. It decides from a seat's view only, so it never sees hidden cards; the same
// seed and the same views give the same moves.
class Bot {
 public:
  explicit Bot(std::uint64_t seed = 0);

  // One of `view.legal`; the view must be of the seat at turn with a non-empty legal list.
  Action choose(const SeatView& view);

 private:
  Rng _rng;
};

// A uniformly random legal move (the yardstick the bot is measured against).
Action random_action(const SeatView& view, Rng& rng);

}  // namespace drovik::rules
