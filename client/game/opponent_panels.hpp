#pragma once

#include <functional>
#include <map>

#include "client/game/table_geometry.hpp"
#include "platform/core/signal.hpp"
#include "platform/gui/control.hpp"

namespace drovik {

class Screen;
class TableSnapshot;

// One panel per other seat along the top of the table: avatar (with a bot mark), name, coins,
// the seat's tags (AUTO, AWAY, 1ST, GO count, multiplier), hand size, points and capture
// counts, and the turn timer on the panel whose turn it is. An empty seat says so.
class OpponentPanels : public gui::Control {
 public:
  // `seconds_left` feeds the active panel's turn timer.
  OpponentPanels(Screen& screen, const TableGeometry& geometry,
                 std::function<double()> seconds_left);
  const char* kind() const override { return "OpponentPanels"; }

  void show(const TableSnapshot& snapshot);

  // The panel of a seated seat of the last redraw, or nothing.
  gui::Control* panel(int seat) const;

  // Raised by a tap on a seat's panel (seated or not).
  core::Signal<int> tapped;

 private:
  void _fill(gui::Control& panel, const TableSnapshot& snapshot, int seat, bool active);

  Screen& _screen;
  const TableGeometry& _geometry;
  std::function<double()> _seconds_left;
  std::map<int, gui::Control*> _panels;
};

}  // namespace drovik
