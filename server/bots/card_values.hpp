#pragma once
#include <vector>

#include "server/rules/round.hpp"

namespace drovik::rules {

// How much each card is worth to the bot and to its opponents, judged from one seat's view:
// the kind's base worth, raised by progress towards the scoring rows and the named sets.
class CardValues {
 public:
  explicit CardValues(const SeatView& view);

  double worth(int card) const;               // to the bot, blocking included
  double worth_to_opponents(int card) const;  // to the keenest opponent
  double steal_worth() const;                 // one junk from each opponent
  // Cards of the month that the bot cannot see: in other hands or in the pile.
  int unseen_of_month(int month) const;

 private:
  // A seat's captures as the worth of a card depends on them, counted once per view.
  struct Progress {
    int gwang = 0, yeol = 0, tti = 0, pi = 0;  // as the seat's best reading counts them
    CaptureTally tally;
  };
  double _worth_for(const Progress& seat, int card) const;

  const SeatView& _view;
  int _unseen[13] = {};
  std::vector<Progress> _progress;  // per seat
};

}  // namespace drovik::rules
