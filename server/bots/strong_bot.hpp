#pragma once
#include <cstdint>

#include "server/bots/bot.hpp"
#include "server/rules/round.hpp"

namespace drovik::rules {

// The bot of the pro rooms and above. It decides from its seat's view only: it plays each move
// it may make and then the round out many times, each time over a fresh sample of the cards it
// cannot see (the other hands and the pile, dealt at random from what is left, weighed by what
// the other seats' plays have shown); the moves that
// do worse are dropped stage by stage, and the
// easy bot's own move stands unless another clearly wins more rounds. GO or STOP goes by the
// expected coins. The same seed and the same view give the same move.
class StrongBot {
 public:
  explicit StrongBot(std::uint64_t seed = 0);

  // One of `view.legal`; the view must be of the seat at turn with a non-empty legal list.
  Action choose(const SeatView& view);

 private:
  Rng _rng;
  // Chooses between two floor cards, which the playouts leave to it, and gives the move the
  // search must clearly beat.
  Bot _easy;
};

}  // namespace drovik::rules
