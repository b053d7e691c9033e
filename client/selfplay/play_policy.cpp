/*
 * Picks one move from the server's view and legal list, keeping nothing between calls. The view's
 * phase decides the path: the go-or-stop question goes to wants_go, a pick is answered from the
 * view's own pick list, and other phases fall to play_phase_move. Only that last path reads the
 * legal moves.
 */
#include "client/selfplay/play_policy.hpp"

#include <set>

#include "platform/json/loose.hpp"

namespace drovik {
namespace {

boost::json::object play_of(std::int64_t card) {
  return {{"t", "play"}, {"card", card}};
}

std::optional<boost::json::object> play_phase_move(const boost::json::object& view,
                                                   const boost::json::array& legal,
                                                   const std::function<int(int)>& month_of) {
  std::set<int> floor_months;
  for (const auto& card : json::get_list(view, "floor")) {
    floor_months.insert(month_of(static_cast<int>(json::to_int(card, -1))));
  }
  for (const auto& entry : legal) {
    const auto& move = json::to_object(entry);
    if (json::get_text(move, "t") != "play") continue;
    const std::int64_t card = json::get_int(move, "card", -1);
    // The order of the legal list decides, not that of the floor: with floor months 1 and 4 and
    // plays of months 2, 4 and 1, the month 4 card goes out.
    if (floor_months.count(month_of(static_cast<int>(card)))) return play_of(card);
  }
  if (legal.empty()) return std::nullopt;
  const auto& first = json::to_object(legal.front());
  if (json::get_text(first, "t") == "play") return play_of(json::get_int(first, "card", -1));
  return first;
}

}  // namespace

bool wants_go(const boost::json::object& view, int seat) {
  const auto& go = json::get_list(view, "go");
  // The seat is checked against the list before it is used as an index, so seat -1, or a list too
  // short to reach the seat, counts as not having called.
  const bool called = seat >= 0 && static_cast<std::size_t>(seat) < go.size() &&
                      json::to_int(go[static_cast<std::size_t>(seat)]) != 0;
  return !called && json::get_list(view, "hand").size() > 2;
}

std::optional<boost::json::object> choose_move(const boost::json::object& view,
                                               const boost::json::array& legal, int seat,
                                               const std::function<int(int)>& month_of) {
  const std::string phase = json::get_text(view, "phase");
  if (phase == "drovik") return boost::json::object{{"t", wants_go(view, seat) ? "go" : "stop"}};
  if (phase == "pick") {
    const auto& pick = json::get_list(view, "pick");
    if (pick.empty()) return std::nullopt;
    return boost::json::object{{"t", "pick"}, {"card", json::to_int(pick.front(), -1)}};
  }
  return play_phase_move(view, legal, month_of);
}

}  // namespace drovik
