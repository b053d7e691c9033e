#pragma once

#include <map>
#include <vector>

#include "client/game/table_geometry.hpp"
#include "platform/core/signal.hpp"
#include "platform/gui/control.hpp"

namespace drovik {

namespace gui {
class Label;
}

class CardView;
class TableSnapshot;

// The floor: each month's cards stacked on its slot of the grid, the pile with its count. A
// month keeps its slot while any of its cards lies there; the pile glows and takes a tap while
// a flip is legal.
class FloorView : public gui::Control {
 public:
  explicit FloorView(const TableGeometry& geometry);
  const char* kind() const override { return "FloorView"; }

  // Lays the floor of the snapshot, glowing the months the player could match on a turn.
  void show(const TableSnapshot& snapshot);

  // Top-left corner of a floor slot 0..13, or of the pile for TableGeometry::PILE.
  gui::Vec2 slot_pos(int slot) const { return _geometry.slot_pos(slot); }
  // Claims (or finds) the slot of a month; slot 0 without recording when all are held.
  int slot_for_month(int month) { return _slots.slot_for(month); }
  // Forgets every month's slot (a new deal lays them afresh).
  void release_slots() { _slots.clear(); }

  // The floor card of the last redraw, or nothing.
  CardView* card(int id) const;
  // The floor cards of the last redraw in the order they were laid.
  const std::vector<CardView*>& laid() const { return _laid; }
  // How many floor cards of the last redraw are of the month.
  int count_in_month(int month) const;
  CardView& pile() const { return *_pile; }
  const gui::Label& pile_count() const { return *_pile_count; }

  // Raised by a tap on the glowing pile.
  core::Signal<> pile_tapped;

 private:
  const TableGeometry& _geometry;
  MonthSlots _slots;
  gui::Control* _cards = nullptr;
  CardView* _pile = nullptr;
  gui::Label* _pile_count = nullptr;
  std::map<int, CardView*> _by_id;
  std::vector<CardView*> _laid;
};

}  // namespace drovik
