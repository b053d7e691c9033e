/*
 * Draws the opponents' hands from the view's "open" list as rows of small cards and records the
 * ids that went into each row. show clears cards and record first, then walks the opponents: the
 * position in that walk picks the panel, the seat number picks the hand. shown answers from the
 * record, so cards left out for lack of room are not in it.
 */
#include "client/game/open_hands.hpp"

#include <cmath>

#include "client/game/table_controls.hpp"
#include "client/game/table_snapshot.hpp"
#include "client/widgets/card_view.hpp"
#include "platform/json/loose.hpp"

namespace drovik {

namespace {

// The panel's bottom row, where a live round shows the hand's back and count.
constexpr float ROW_Y = 54.0f;
constexpr float INSET = 8.0f;

}  // namespace

OpenHands::OpenHands(const TableGeometry& geometry) : _geometry(geometry) {
  set_mouse_filter(gui::MouseFilter::IGNORE);
}

std::vector<int> OpenHands::shown(int seat) const {
  // A seat outside the record, as before the first show or without a view, gives an empty list.
  if (seat < 0 || static_cast<std::size_t>(seat) >= _shown.size()) return {};
  return _shown[static_cast<std::size_t>(seat)];
}

void OpenHands::show(const TableSnapshot& snapshot) {
  discard_children(*this);
  _shown.clear();
  if (!snapshot.has_view()) return;
  const boost::json::array& open = json::get_list(snapshot.view(), "open");
  _shown.resize(open.size());
  const std::vector<int> opponents = _geometry.opp_seats(snapshot.me());
  for (std::size_t i = 0; i < opponents.size(); ++i) {
    const auto seat = static_cast<std::size_t>(opponents[i]);
    if (seat >= open.size()) continue;
    const gui::Rect2 panel = _geometry.opp_rect(static_cast<int>(i));
    // Whole steps between the insets: a panel 150 wide would give floor((150 - 16) / 12) = 11, and
    // the loop below stops after that many cards.
    const float fits = std::floor((panel.size.x - 2.0f * INSET) / PITCH);
    float x = panel.position.x + INSET;
    const float y = panel.position.y + ROW_Y;
    const boost::json::array* hand = open[seat].if_array();
    if (!hand) continue;
    for (const boost::json::value& card : *hand) {
      if (static_cast<float>(_shown[seat].size()) >= fits) break;
      const int id = json::saturate<int>(json::to_int(card, -1));
      auto view = CardView::make(id, CARD_SCALE);
      view->shadow = false;
      view->set_position({std::round(x), std::round(y)});
      add_child(std::move(view));
      _shown[seat].push_back(id);
      x += PITCH;
    }
  }
}

}  // namespace drovik
