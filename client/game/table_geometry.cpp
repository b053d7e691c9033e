/*
 * Computes the table's pixel positions from the screen height and the number of players. The bands
 * are stacked upward from the bottom edge and the felt gets whatever height is left, which in turn
 * sets the gap between floor rows. Seat positions start from the bottom seat: the others are
 * listed in order, and an index in that list picks a panel. MonthSlots is the one part with
 * memory, carrying month-to-slot claims from one redraw to the next.
 */
#include "client/game/table_geometry.hpp"

namespace drovik {

namespace {

struct Strip {
  const char* kind;
  double x;
  double w;
};
constexpr std::array<Strip, 4> STRIPS{
    {{"gwang", 8, 56}, {"yeol", 70, 82}, {"tti", 158, 82}, {"pi", 246, 106}}};

const Strip& strip_of(const std::string& kind) {
  for (const Strip& s : STRIPS) {
    if (kind == s.kind) return s;
  }
  return STRIPS[3];  // anything unknown is counted with the junk
}

// Row and column of a slot in the three-by-five grid; the pile takes the middle cell.
struct Cell {
  int row;
  int col;
};
Cell cell_of(int slot) {
  if (slot < 0) return {1, 2};
  if (slot < 5) return {0, slot};
  // Slots 7 and 8 skip column 2, where the pile lies: slot 6 gives column 1, slot 7 gives column
  // 3.
  if (slot < 9) return {1, slot < 7 ? slot - 5 : slot - 4};
  return {2, slot - 9};
}

}  // namespace

TableGeometry TableGeometry::layout(double height, int players) {
  TableGeometry g;
  g.n = players;
  g.CTRL_Y = height - 40.0;
  // hand_height() reads n, so n must be set first. At height 640 with three players HAND_Y is 600
  // - 8 - 72 = 520, CAP_Y 464, STRIP_Y 448 and FELT_H 298.
  g.HAND_Y = g.CTRL_Y - 8.0 - g.hand_height();
  g.CAP_Y = g.HAND_Y - 8.0 - CARD_H;
  g.STRIP_Y = g.CAP_Y - 16.0;
  g.FELT_H = g.STRIP_Y - 4.0 - g.FELT_Y;
  return g;
}

gui::Vec2 TableGeometry::slot_pos(int slot) const {
  const Cell c = cell_of(slot);
  const double gap = slot_gap();
  const double x = 14.0 + c.col * 68.0 + (slot < 0 ? 4.0 : 0.0);
  const double y = FELT_Y + gap + c.row * (CELL_H + gap);
  return {static_cast<float>(x), static_cast<float>(y)};
}

double TableGeometry::cap_x(const std::string& kind) {
  return strip_of(kind).x;
}

double TableGeometry::cap_w(const std::string& kind) {
  return strip_of(kind).w;
}

std::vector<int> TableGeometry::opp_seats(int me) const {
  std::vector<int> seats;
  const int bottom = bottom_seat(me);
  for (int i = 1; i < n; ++i) seats.push_back((bottom + i) % n);
  return seats;
}

gui::Rect2 TableGeometry::opp_rect(int index) const {
  if (n == 2) return {6, static_cast<float>(OPP_Y), 348, 80};
  // Index 1 runs from 182 to 354, the same right edge as the single wide panel for two players.
  return {static_cast<float>(6 + index * 176), static_cast<float>(OPP_Y), 172, 80};
}

gui::Rect2 TableGeometry::panel_of(int seat, int me) const {
  const std::vector<int> seats = opp_seats(me);
  for (std::size_t i = 0; i < seats.size(); ++i) {
    if (seats[i] == seat) return opp_rect(static_cast<int>(i));
  }
  return opp_rect(0);
}

gui::Vec2 TableGeometry::seat_anchor(int seat, int me) const {
  if (seat == bottom_seat(me)) return {165.0f, static_cast<float>(HAND_Y + 10.0)};
  const gui::Rect2 r = panel_of(seat, me);
  return r.position + gui::Vec2(r.size.x / 2.0f - 15.0f, 10.0f);
}

gui::Vec2 TableGeometry::capture_anchor(int seat, const std::string& kind, int me) const {
  if (seat == bottom_seat(me)) {
    return {static_cast<float>(cap_x(kind) + 6.0), static_cast<float>(CAP_Y)};
  }
  const gui::Rect2 r = panel_of(seat, me);
  return r.position + gui::Vec2(r.size.x / 2.0f - 15.0f, 30.0f);
}

int MonthSlots::slot_for(int month) {
  if (auto it = _slots.find(month); it != _slots.end()) return it->second;
  std::set<int> held;
  for (const auto& [m, slot] : _slots) held.insert(slot);
  for (int slot : SLOT_ORDER) {
    if (!held.count(slot)) {
      _slots[month] = slot;
      return slot;
    }
  }
  return 0;
}

void MonthSlots::keep_only(const std::set<int>& present) {
  std::erase_if(_slots, [&](const auto& entry) { return !present.count(entry.first); });
}

}  // namespace drovik
