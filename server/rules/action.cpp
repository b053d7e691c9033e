/*
 * Translates a move between its JSON form and an Action. Parsing reads the type "t" first, then
 * just the fields that type uses, and stops with a message at the first one that is missing or of
 * the wrong kind. It checks form and number range, not whether the card exists or the move is
 * legal in the round.
 */
#include "server/rules/action.hpp"

#include <cmath>

namespace drovik::rules {
namespace {

// Accepts a whole number from -1000000 to 1000000 in whichever of the three number forms the JSON
// value holds it: 5 and 5.0 both give 5, while 5.5 is refused. On false, `out` keeps its old
// value.
bool read_int(const boost::json::object& o, const char* key, int& out) {
  auto it = o.find(key);
  if (it == o.end()) return false;
  const auto& v = it->value();
  if (v.is_int64() && v.as_int64() >= -1000000 && v.as_int64() <= 1000000) {
    out = static_cast<int>(v.as_int64());
    return true;
  }
  if (v.is_uint64() && v.as_uint64() <= 1000000) {
    out = static_cast<int>(v.as_uint64());
    return true;
  }
  // Range first: converting a double that does not fit an int is undefined.
  if (v.is_double() && std::fabs(v.as_double()) <= 1000000 &&
      v.as_double() == std::floor(v.as_double())) {
    out = static_cast<int>(v.as_double());
    return true;
  }
  return false;
}

}  // namespace

Outcome<Action> parse_action(const boost::json::value& v) {
  using R = Outcome<Action>;
  if (!v.is_object()) return R::fail("the action must be an object");
  const auto& o = v.as_object();
  auto t = o.find("t");
  if (t == o.end() || !t->value().is_string()) return R::fail("the action has no type");
  const auto& name = t->value().as_string();
  Action a;
  if (name == "play" || name == "pick") {
    a.t = name == "play" ? ActionType::Play : ActionType::Pick;
    if (!read_int(o, "card", a.card)) return R::fail("the action needs a card");
    if (a.t == ActionType::Play) {
      // A missing "shake" means false, but one that is not a boolean fails the action. For a pick
      // the field is not looked at.
      if (auto s = o.find("shake"); s != o.end()) {
        if (!s->value().is_bool()) return R::fail("shake must be true or false");
        a.shake = s->value().as_bool();
      }
    }
  } else if (name == "bomb") {
    a.t = ActionType::Bomb;
    if (!read_int(o, "month", a.month)) return R::fail("the bomb needs a month");
  } else if (name == "flip") {
    a.t = ActionType::Flip;
  } else if (name == "go") {
    a.t = ActionType::Go;
  } else if (name == "stop") {
    a.t = ActionType::Stop;
  } else {
    return R::fail("unknown action");
  }
  // can_shake stays false here whatever the object said, so a parsed play does not compare equal
  // to a legal entry that has it set.
  return R::ok(a);
}

boost::json::object action_json(const Action& a) {
  boost::json::object o;
  switch (a.t) {
    case ActionType::Play:
      o["t"] = "play";
      o["card"] = a.card;
      // Written for each play, even when false, whereas "shake" appears just when it is true.
      o["canShake"] = a.can_shake;
      if (a.shake) o["shake"] = true;
      break;
    case ActionType::Bomb:
      o["t"] = "bomb";
      o["month"] = a.month;
      break;
    case ActionType::Flip:
      o["t"] = "flip";
      break;
    case ActionType::Pick:
      o["t"] = "pick";
      o["card"] = a.card;
      break;
    case ActionType::Go:
      o["t"] = "go";
      break;
    case ActionType::Stop:
      o["t"] = "stop";
      break;
  }
  return o;
}

}  // namespace drovik::rules
