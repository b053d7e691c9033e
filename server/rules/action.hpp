#pragma once
#include <boost/json.hpp>

#include "server/rules/outcome.hpp"

namespace drovik::rules {

enum class ActionType { Play, Bomb, Flip, Pick, Go, Stop };

// One move of the seat at turn, as the table link's "act" carries it.
struct Action {
  ActionType t = ActionType::Play;
  int card = -1;           // Play, Pick
  int month = 0;           // Bomb
  bool shake = false;      // Play: show the three cards of the month first
  bool can_shake = false;  // only in legal lists: Play may carry shake

  bool operator==(const Action&) const = default;
};

// Reads an action object ({"t":"play","card":5,"shake":true}, ...). Extra fields such as
// "canShake" are ignored, so a legal entry sent back unchanged is accepted.
Outcome<Action> parse_action(const boost::json::value& v);
// The action as the wire writes it; legal entries carry "canShake" for plays.
boost::json::object action_json(const Action& a);

}  // namespace drovik::rules
