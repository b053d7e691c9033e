#pragma once

#include <functional>
#include <optional>

#include <boost/json.hpp>

namespace drovik {

// The fixed policy of the self-play run, one move for the player's turn, from the table view and
// the legal moves exactly as the server sent them.
//
// - GO or STOP decision ("drovik"): GO only when the own seat has not called GO yet this round
//   and holds more than 2 cards; otherwise STOP.
// - Pick between two floor cards ("pick"): the first of the two.
// - Otherwise: the first legal "play" whose card matches a floor month, else the first legal move.
//   A "play" goes out holding only its card, so the run never shakes; other moves (a flip, a
//   bomb) go out exactly as offered.
// Nothing when there is no move to make (no legal move in the play phase, no pick cards).
std::optional<boost::json::object> choose_move(const boost::json::object& view,
                                               const boost::json::array& legal, int seat,
                                               const std::function<int(int)>& month_of);

// Whether the decision calls GO (see above).
bool wants_go(const boost::json::object& view, int seat);

}  // namespace drovik
