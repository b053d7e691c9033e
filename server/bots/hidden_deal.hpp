#pragma once
#include <cstddef>
#include <vector>

#include "server/rules/rng.hpp"
#include "server/rules/round.hpp"

namespace drovik::rules {

// Deals the cards a seat cannot see into the other hands and the pile, one sample at a time,
// at random but weighed by what the other seats' plays have shown: a seat that played a card
// taking nothing while a month lay on the floor most likely holds none of that month.
class HiddenDeal {
 public:
  explicit HiddenDeal(const SeatView& view);

  // Whether the view accounts for its hidden cards (the other hands and the pile hold no more
  // cards than the seat cannot see); without that there is nothing to sample.
  bool possible() const { return _unseen.size() >= _dealt; }
  // The other hands in seat order, then the pile from the top.
  const std::vector<int>& sample(Rng& rng);

 private:
  const SeatView& _view;
  std::vector<int> _unseen;
  std::size_t _dealt = 0;
  std::vector<int> _out;
  std::vector<char> _used;
};

}  // namespace drovik::rules
