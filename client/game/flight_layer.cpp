/*
 * Keeps the card views that move above the table, with an index from card id to the copy bound for
 * the floor. launch adds a view and indexes it, while launch_stolen and take put views on the
 * layer without indexing them, so copy_of and count_in_month answer for launched copies alone.
 * clear empties layer and index together, since the index holds plain pointers to children.
 */
#include "client/game/flight_layer.hpp"

#include <memory>

#include "client/game/table_controls.hpp"
#include "client/services/cards.hpp"
#include "client/widgets/card_view.hpp"

namespace drovik {

FlightLayer::FlightLayer(gui::Vec2 size) {
  set_mouse_filter(gui::MouseFilter::IGNORE);
  set_size(size);
  set_depth(DEPTH);
}

// Indexed by `card`, not `face`, so a copy launched as a back is still found and counted under its
// real id.
CardView* FlightLayer::launch(int card, int face, gui::Vec2 at) {
  auto made = CardView::make(face, 1.0);
  made->set_position(at);
  CardView* copy = add_child(std::move(made));
  // Registered before anything waits, so flights started together stack one above the other.
  _floor_bound[card] = copy;
  return copy;
}

CardView* FlightLayer::launch_stolen(int card, gui::Vec2 at) {
  auto made = CardView::make(card, 1.0);
  made->set_position(at);
  return add_child(std::move(made));
}

void FlightLayer::take(CardView& card) {
  if (card.parent() != this) card.reparent(*this);
}

CardView* FlightLayer::copy_of(int card) const {
  const auto found = _floor_bound.find(card);
  return found == _floor_bound.end() ? nullptr : found->second;
}

int FlightLayer::count_in_month(int month) const {
  int count = 0;
  for (const auto& [id, node] : _floor_bound) {
    if (node && cards().month(id) == month) ++count;
  }
  return count;
}

void FlightLayer::clear() {
  discard_children(*this);
  _floor_bound.clear();
}

}  // namespace drovik
