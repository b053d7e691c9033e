/*
 * Rebuilds the bottom hand from a snapshot whenever show is called. It first gathers the ids in
 * the hand, the ids named by legal play actions and the months on the floor; the loop then places
 * each card and derives its taps, glow, dimming and badge from them. Without a view the row is
 * left empty. Taps on the cards all leave through the one tapped signal, with the card as
 * argument.
 */
#include "client/game/hand_row.hpp"

#include <algorithm>
#include <memory>
#include <set>

#include "client/game/table_controls.hpp"
#include "client/game/table_snapshot.hpp"
#include "client/game/table_text.hpp"
#include "client/services/cards.hpp"
#include "client/widgets/card_view.hpp"
#include "platform/json/loose.hpp"

namespace drovik {

namespace {

// Cards a row holds and the distance between their left edges: a head-to-head hand is longer,
// so it takes two rows of larger steps.
constexpr std::size_t ROW_CARDS_THREE = 7;
constexpr std::size_t ROW_CARDS_TWO = 5;
constexpr double PITCH_THREE = 49.0;
constexpr double PITCH_TWO = 63.0;
constexpr double ROW_STEP = 78.0;

int card_id(const boost::json::value& v) {
  return static_cast<int>(json::to_int(v, -1));
}

}  // namespace

HandRow::HandRow(const TableGeometry& geometry) : _geometry(geometry) {
  set_mouse_filter(gui::MouseFilter::IGNORE);
}

void HandRow::show(const TableSnapshot& snapshot, bool locked) {
  discard_children(*this);
  _by_id.clear();
  _laid.clear();
  if (!snapshot.has_view()) return;
  const boost::json::object& view = snapshot.view();

  std::vector<int> hand;
  // A watcher has no seat (me below 0), so the row takes the card count of seat 0 and fills up
  // with -1 ids. The max keeps a negative count from becoming a huge size in the cast.
  if (snapshot.me() < 0) {
    hand.assign(static_cast<std::size_t>(std::max<std::int64_t>(seat_count(view, "hands", 0), 0)),
                -1);
  } else {
    for (const boost::json::value& v : json::get_list(view, "hand")) hand.push_back(card_id(v));
  }
  std::set<int> playable;
  for (const boost::json::value& a : snapshot.legal()) {
    const boost::json::object& action = json::to_object(a);
    if (json::get_text(action, "t") == "play") {
      playable.insert(static_cast<int>(json::get_int(action, "card")));
    }
  }
  std::set<int> floor_months;
  for (const boost::json::value& v : json::get_list(view, "floor")) {
    floor_months.insert(cards().month(card_id(v)));
  }

  const bool playing = snapshot.my_turn() && json::get_text(view, "phase") == "play";
  const bool two = _geometry.n == 2;
  const std::size_t per_row = two ? ROW_CARDS_TWO : ROW_CARDS_THREE;
  const double pitch = two ? PITCH_TWO : PITCH_THREE;
  for (std::size_t i = 0; i < hand.size(); ++i) {
    const std::size_t row = i / per_row;
    // A short last row is centred by its own length: 8 cards at 5 a row give 5, then min(5, 8 - 5)
    // = 3. The card with i = 7 then lies in row 1 at x0 + 2 * 63, 78 below the first row.
    const std::size_t in_row = std::min(per_row, hand.size() - row * per_row);
    const double x0 = table_text::hand_row_start(in_row, pitch);
    const int id = hand[i];

    auto card = CardView::make(id, TableGeometry::HAND_SCALE);
    card->set_position(
        {static_cast<float>(x0 + pitch * static_cast<double>(i % per_row)),
         static_cast<float>(_geometry.HAND_Y + ROW_STEP * static_cast<double>(row))});
    const bool tappable = playing && !locked && playable.count(id) != 0;
    card->set_interactive(tappable);
    card->glow = tappable && floor_months.count(cards().month(id)) != 0;
    // Outside the player's turn to play nothing is dimmed; during it, a locked row is dimmed
    // whole, because no card is tappable then.
    card->dimmed = playing && !tappable;
    // Assigned as a string: GCC 12 warns falsely on assigning this literal here.
    if (tappable && json::get_flag(cards().info(id), "bonus")) card->badge = std::string(1, '+');
    card->tapped.connect(life(), [this](CardView& tapped_card) { tapped.emit(tapped_card); });
    CardView* placed = add_child(std::move(card));
    // Backs share one key, so the map keeps the last of them while _laid lists them all.
    _by_id[id] = placed;
    _laid.push_back(placed);
  }
}

CardView* HandRow::card(int id) const {
  const auto found = _by_id.find(id);
  return found == _by_id.end() ? nullptr : found->second;
}

}  // namespace drovik
