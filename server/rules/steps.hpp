#pragma once
#include <string>

#include "server/rules/events.hpp"
#include "server/rules/round.hpp"

// The steps of a round that deal, turn and payout code share.
namespace drovik::rules::steps {

// Points of a win that ends the round at once (chongtong, three ppeoks).
inline constexpr int INSTANT_WIN_POINTS = 10;

// Ends the round with `winner`; settles and appends "stop" and "result".
void finish(Round& r, int winner, const std::string& reason, Events& ev);
// Ends the round without a winner; appends "nagari" and "result".
void nagari(Round& r, Events& ev);
// Hands the turn on to the next seat that can act, or ends a round nobody can go on with.
void advance(Round& r, Events& ev);
// True when the seat can still move: a hand card, or the pile to flip.
bool can_act(const Round& r, int seat);

// The settlement itself, without touching the round.
RoundResult settle(const Round& r, int winner, const std::string& reason);

}  // namespace drovik::rules::steps
