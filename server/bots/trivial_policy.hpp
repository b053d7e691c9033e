#pragma once
#include "server/rules/round.hpp"

namespace drovik::rules {

// The yardstick a bot must beat to be called strong: play the first card that matches the
// floor (else the first card), take the first of two, bomb never, GO once and then STOP.
Action trivial_action(const SeatView& view);

}  // namespace drovik::rules
