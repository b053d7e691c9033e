// Where everything on the table lies: the bands for each table size and height, the floor grid,
// the month slots, the seats around the table and the anchors cards fly between.

#include <gtest/gtest.h>

#include <array>
#include <set>

#include "client/game/table_geometry.hpp"

namespace drovik {
namespace {

TEST(TableGeometry, BandsAndSlotRowsForEachTableAndHeight) {
  struct Row {
    const char* what;
    double height;
    int players;
    double ctrl, hand, cap, strip, felt_h, felt_bottom, gap;
    std::array<float, 3> rows;
  };
  const Row table[] = {
      {"three players, H 640", 640, 3, 600, 520, 464, 448, 298, 444, 35.5, {181.5f, 269, 356.5f}},
      {"two players, H 640", 640, 2, 600, 442, 386, 370, 220, 366, 16, {162, 230, 298}},
      {"three players, H 720", 720, 3, 680, 600, 544, 528, 378, 524, 55.5, {201.5f, 309, 416.5f}},
  };
  for (const Row& r : table) {
    SCOPED_TRACE(r.what);
    const TableGeometry g = TableGeometry::layout(r.height, r.players);
    EXPECT_EQ(g.OPP_Y, 44.0);
    EXPECT_EQ(g.STATUS_Y, 128.0);
    EXPECT_EQ(g.FELT_Y, 146.0);
    EXPECT_EQ(g.CTRL_Y, r.ctrl);
    EXPECT_EQ(g.HAND_Y, r.hand);
    EXPECT_EQ(g.CAP_Y, r.cap);
    EXPECT_EQ(g.STRIP_Y, r.strip);
    EXPECT_EQ(g.FELT_H, r.felt_h);
    EXPECT_EQ(g.FELT_Y + g.FELT_H, r.felt_bottom);
    EXPECT_EQ(g.slot_gap(), r.gap);
    // Slots 0, 5 and 9 open the three rows; the pile sits in the middle one, 4 further right.
    EXPECT_EQ(g.slot_pos(0).y, r.rows[0]);
    EXPECT_EQ(g.slot_pos(5).y, r.rows[1]);
    EXPECT_EQ(g.slot_pos(9).y, r.rows[2]);
    EXPECT_EQ(g.slot_pos(TableGeometry::PILE), gui::Vec2(154.0f, r.rows[1]));
  }
}

TEST(TableGeometry, GridColumnsRunAroundThePile) {
  const TableGeometry g = TableGeometry::layout(640, 3);
  const float columns[] = {14, 82, 150, 218, 286};
  for (int c = 0; c < 5; ++c) {
    EXPECT_EQ(g.slot_pos(c).x, columns[c]) << "top row " << c;
    EXPECT_EQ(g.slot_pos(9 + c).x, columns[c]) << "bottom row " << c;
  }
  // The middle row skips the pile's column.
  EXPECT_EQ(g.slot_pos(5).x, 14.0f);
  EXPECT_EQ(g.slot_pos(6).x, 82.0f);
  EXPECT_EQ(g.slot_pos(7).x, 218.0f);
  EXPECT_EQ(g.slot_pos(8).x, 286.0f);
}

TEST(TableGeometry, ShortScreensOverlapTheRowsUncorrected) {
  EXPECT_LT(TableGeometry::layout(575, 2).slot_gap(), 0.0);
  EXPECT_GE(TableGeometry::layout(576, 2).slot_gap(), 0.0);
  EXPECT_LT(TableGeometry::layout(497, 3).slot_gap(), 0.0);
  EXPECT_GE(TableGeometry::layout(498, 3).slot_gap(), 0.0);
}

TEST(TableGeometry, SeatsPanelsAndAnchors) {
  const TableGeometry three = TableGeometry::layout(640, 3);
  EXPECT_EQ(three.opp_seats(1), (std::vector<int>{2, 0}));
  EXPECT_EQ(three.opp_seats(-1), (std::vector<int>{1, 2}));  // a watcher sits at seat 0
  EXPECT_EQ(three.bottom_seat(-1), 0);
  EXPECT_EQ(three.opp_rect(0), gui::Rect2(6, 44, 172, 80));
  EXPECT_EQ(three.opp_rect(1), gui::Rect2(182, 44, 172, 80));

  const TableGeometry two = TableGeometry::layout(640, 2);
  EXPECT_EQ(two.opp_seats(1), std::vector<int>{0});
  EXPECT_EQ(two.opp_rect(0), gui::Rect2(6, 44, 348, 80));

  // The bottom seat: a card centred over the hand, and the strip of the card's kind.
  EXPECT_EQ(three.seat_anchor(0, 0), gui::Vec2(165, 530));
  EXPECT_EQ(three.capture_anchor(0, "gwang", 0), gui::Vec2(14, 464));
  EXPECT_EQ(three.capture_anchor(0, "pi", 0), gui::Vec2(252, 464));
  // An opponent: near the top, and the middle, of its panel.
  EXPECT_EQ(three.seat_anchor(2, 0), gui::Vec2(182 + 86 - 15, 54));
  EXPECT_EQ(three.capture_anchor(2, "tti", 0), gui::Vec2(182 + 86 - 15, 74));
  EXPECT_EQ(two.seat_anchor(1, 0), gui::Vec2(6 + 174 - 15, 54));
  // A seat that is neither uses the first panel.
  EXPECT_EQ(three.seat_anchor(7, 0), three.seat_anchor(1, 0));

  const double strips[][2] = {{8, 56}, {70, 82}, {158, 82}, {246, 106}};
  for (std::size_t k = 0; k < TableGeometry::KINDS.size(); ++k) {
    EXPECT_EQ(TableGeometry::cap_x(TableGeometry::KINDS[k]), strips[k][0]);
    EXPECT_EQ(TableGeometry::cap_w(TableGeometry::KINDS[k]), strips[k][1]);
  }
}

TEST(MonthSlots, MonthsClaimSlotsInOrderAndKeepThemUntilReleased) {
  MonthSlots slots;
  EXPECT_EQ(slots.slot_for(3), 5);  // middle row, first column
  EXPECT_EQ(slots.slot_for(7), 6);  // beside the pile
  EXPECT_EQ(slots.slot_for(3), 5);  // kept
  EXPECT_EQ(slots.slot_for(1), 7);
  EXPECT_EQ(slots.slot_for(2), 8);
  EXPECT_EQ(slots.slot_for(12), 1);  // the fifth: top row, second column

  // A month gone from the floor gives its slot up; coming back it takes the first free one.
  slots.keep_only({7, 1, 2, 12});
  EXPECT_FALSE(slots.holds(3));
  EXPECT_EQ(slots.slot_for(9), 5);
  EXPECT_EQ(slots.slot_for(3), 2);
  EXPECT_EQ(slots.slot_for(7), 6);
}

TEST(MonthSlots, ThirteenMonthsFitAndAFullGridFallsBackToSlotZero) {
  MonthSlots slots;
  std::set<int> used;
  for (int month = 0; month <= 12; ++month) used.insert(slots.slot_for(month));
  EXPECT_EQ(used.size(), 13u);
  EXPECT_EQ(slots.slot_for(13), 13);  // the last corner
  EXPECT_EQ(slots.slot_for(14), 0);
  EXPECT_FALSE(slots.holds(14));
  slots.clear();
  EXPECT_EQ(slots.slot_for(14), 5);
}

}  // namespace
}  // namespace drovik
