#pragma once
// Where everything on the table lies. Positions are the design, so every number here is exact;
// nothing is clamped, and a very short screen simply overlaps its rows.

#include <array>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/gui/geometry.hpp"

namespace drovik {

// The vertical bands for one safe height and number of players, the floor grid, the capture
// strips, the opponent panels and the anchors cards fly from and to.
struct TableGeometry {
  static constexpr double CARD_W = 30.0;
  static constexpr double CARD_H = 48.0;
  // The player's hand cards are this much larger than the floor's.
  static constexpr double HAND_SCALE = 1.5;
  static constexpr int SLOTS = 14;
  static constexpr int PILE = -1;  // the slot number of the pile
  static constexpr double CELL_H = 52.0;
  static constexpr double FELT_X = 6.0;
  static constexpr double FELT_W = 348.0;
  // The four capture kinds, in the order they are always handled.
  static constexpr std::array<const char*, 4> KINDS{"gwang", "yeol", "tti", "pi"};

  int n = 3;
  double OPP_Y = 44.0;
  double STATUS_Y = 128.0;
  double FELT_Y = 146.0;
  double FELT_H = 0.0;
  double STRIP_Y = 0.0;
  double CAP_Y = 0.0;
  double HAND_Y = 0.0;
  double CTRL_Y = 0.0;

  // The bands of a screen `height` high with `players` at the table.
  static TableGeometry layout(double height, int players);

  double hand_height() const { return n == 2 ? 150.0 : 72.0; }
  // The equal gap above, between and below the three rows of the floor grid.
  double slot_gap() const { return (FELT_H - 3.0 * CELL_H) / 4.0; }
  // The vertical centre of banners, shaken cards and prompts.
  double felt_mid() const { return FELT_Y + FELT_H / 2.0; }
  // Top-left corner of a floor slot 0..13, or of the pile for -1.
  gui::Vec2 slot_pos(int slot) const;

  static double cap_x(const std::string& kind);
  static double cap_w(const std::string& kind);

  // The bottom seat is the player's, or seat 0 for a watcher.
  int bottom_seat(int me) const { return me >= 0 ? me : 0; }
  // The other seats in seat order, counting on from the bottom seat and wrapping around.
  std::vector<int> opp_seats(int me) const;
  gui::Rect2 opp_rect(int index) const;
  // A card centred over the hand for the bottom seat, near the panel's top for an opponent.
  gui::Vec2 seat_anchor(int seat, int me) const;
  // Where a captured card of `kind` lands for the seat.
  gui::Vec2 capture_anchor(int seat, const std::string& kind, int me) const;

 private:
  // The panel of a seat that is not the bottom seat; the first panel for a stranger.
  gui::Rect2 panel_of(int seat, int me) const;
};

// Which floor slot each month holds. A month keeps its slot for as long as any of its cards lies
// on the floor, so cards do not jump around between redraws.
class MonthSlots {
 public:
  // Middle row beside the pile first, then the middle slots of the top and bottom rows, then the
  // corners.
  static constexpr std::array<int, 14> SLOT_ORDER{5, 6, 7, 8, 1, 2, 3, 10, 11, 12, 0, 4, 9, 13};

  // The month's slot, claiming the first free one of SLOT_ORDER when it has none; slot 0, not
  // recorded, when every slot is held.
  int slot_for(int month);
  // Gives up the slots of months not in `present`.
  void keep_only(const std::set<int>& present);
  void clear() { _slots.clear(); }
  const std::map<int, int>& slots() const { return _slots; }
  bool holds(int month) const { return _slots.count(month) != 0; }

 private:
  std::map<int, int> _slots;
};

}  // namespace drovik
