#pragma once

#include <map>
#include <vector>

#include "client/game/table_geometry.hpp"
#include "platform/core/signal.hpp"
#include "platform/gui/control.hpp"

namespace drovik {

class CardView;
class TableSnapshot;

// The bottom seat's hand: the player's cards face up in one or two centred rows (backs for a
// watcher). On the player's turn to play, the legal cards take taps and the others are dimmed;
// a card glows when its month lies on the floor and shows "+" when it is a bonus card.
class HandRow : public gui::Control {
 public:
  explicit HandRow(const TableGeometry& geometry);
  const char* kind() const override { return "HandRow"; }

  // Lays the hand of the snapshot; `locked` (an action in flight) takes every card's taps away.
  void show(const TableSnapshot& snapshot, bool locked);

  // The hand card of the last redraw, or nothing (every back shares the id -1).
  CardView* card(int id) const;
  // The hand cards of the last redraw in the order they were laid.
  const std::vector<CardView*>& laid() const { return _laid; }

  // Raised by a tap on a card that takes taps.
  core::Signal<CardView&> tapped;

 private:
  const TableGeometry& _geometry;
  std::map<int, CardView*> _by_id;
  std::vector<CardView*> _laid;
};

}  // namespace drovik
