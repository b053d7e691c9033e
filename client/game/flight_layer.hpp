#pragma once

#include <map>

#include "platform/gui/control.hpp"

namespace drovik {

class CardView;

// The cards in flight over the table: copies sent onto the floor or between seats, and floor
// cards taken off the floor to fly to a capture. They stay where they land until the next
// redraw clears the layer.
class FlightLayer : public gui::Control {
 public:
  static constexpr int DEPTH = 20;

  explicit FlightLayer(gui::Vec2 size);
  const char* kind() const override { return "FlightLayer"; }

  // A copy showing `face` (-1 a back) at `at` in the layer's coordinates, known as the copy of
  // `card` until the next redraw.
  CardView* launch(int card, int face, gui::Vec2 at);
  // A stolen card's copy, at `at`; a steal never lands on the floor.
  CardView* launch_stolen(int card, gui::Vec2 at);
  // Moves a card onto the layer (keeping its place on screen) unless it is there.
  void take(CardView& card);
  // The copy of a card sent onto the floor, or nothing.
  CardView* copy_of(int card) const;
  // How many copies flying onto the floor are of the month.
  int count_in_month(int month) const;
  // Discards every card of the layer.
  void clear();

 private:
  std::map<int, CardView*> _floor_bound;
};

}  // namespace drovik
