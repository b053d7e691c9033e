#pragma once
// A compact copy of a round for the strong bot's playouts: card sets as bit masks, the turn
// played by the same rules as the engine (captures, ppeok, jjok, ttadak, sseul, steals, bonus
// cards, bombs, GO and the settlement's multipliers), but no events, no views and no copies on
// the heap, so that thousands of rounds fit in a few milliseconds. What it leaves out only
// blurs the estimate: which seat made a stack of three dealt before the playout began, the
// sake cup's settlement reading and the balances that cap a payment.

#include <array>
#include <cstdint>

#include "server/rules/rng.hpp"
#include "server/rules/round.hpp"

namespace drovik::rules {

using CardSet = std::uint64_t;

inline CardSet bit(int id) {
  return CardSet{1} << id;
}

// The deck's kinds and named sets as masks, and what each card is worth to a playout's policy.
struct DeckMasks {
  explicit DeckMasks(const Deck& deck);

  std::array<CardSet, 13> month{};       // 0: the bonus cards
  CardSet gwang = 0, yeol = 0, tti = 0;  // yeol without the sake cup
  CardSet pi1 = 0, pi2 = 0, pi3 = 0;     // junk by value, bonus cards included
  CardSet godori = 0, hongdan = 0, cheongdan = 0, chodan = 0;
  CardSet sake = 0, rain_man = 0;
  std::array<int, 64> month_of{};
  std::array<double, 64> value{};
  int cards = 0;
};

struct Points {
  int total = 0;
  int gwang = 0, yeol = 0, pi = 0;  // counts, junk by value
  bool pi_scores = false, gwang_scores = false;
};

class Playout {
 public:
  // The round as `view`'s seat sees it, with the hidden cards dealt from `hidden`: first the
  // other hands in seat order, then the pile from the top.
  Playout(const DeckMasks& masks, const SeatView& view, const std::vector<int>& hidden);

  bool over() const { return _over; }
  int turn() const { return _turn; }
  bool deciding() const { return _deciding; }  // the seat at turn must say GO or STOP

  // Root moves, as the engine's actions (Pick is not modelled: the bot picks by itself).
  void apply(const Action& a);
  // Plays the round out with the playout policy; returns `seat`'s coins in stakes.
  double finish_for(int seat);
  // Moves played by `finish_for` so far: the measure of a playout's cost.
  int moves_played() const { return _moves; }
  // What `seat` would win or pay if `winner` stopped now.
  double settle_for(int winner, int seat) const;

 private:
  Points score(CardSet captured) const;
  void play(int card, bool shake);
  void bomb(int month);
  void flip_only();
  void go();
  void stop() { win(_turn, false); }
  int flip_pile();
  void resolve(int played, int flipped, bool bombed);
  void match(int card, int played, bool bombed);
  void take(CardSet cards);
  void end_turn();
  void steal_from_each(int times);
  void advance();
  void win(int seat, bool instant);
  void policy_move();
  bool policy_goes() const;
  int policy_card() const;

  const DeckMasks* _m;
  int _seats = 3, _threshold = 3, _turn = 0;
  std::array<CardSet, 3> _hand{}, _captured{};
  CardSet _floor = 0;
  std::array<std::int8_t, 52> _pile{};
  int _pile_top = 0, _pile_end = 0;
  std::array<int, 3> _go{}, _go_base{}, _doublers{}, _passes{}, _ppeoks{};
  std::array<std::int8_t, 13> _stack_owner{};  // -1 none, -2 a stack of unknown origin
  int _last_go = -1;
  CardSet _mission_cards = 0;
  int _mission_combo = -1;  // index into the combos, -1 a card mission
  int _mission_mult = 1;
  int _steals = 0, _taken = 0, _moves = 0;
  bool _deciding = false, _over = false;
  std::array<double, 3> _coins{};
};

}  // namespace drovik::rules
