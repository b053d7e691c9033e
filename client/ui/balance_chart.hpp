#pragma once

#include <cstdint>
#include <vector>

#include "platform/gui/control.hpp"

namespace drovik {

// A small line chart of the player's balance, oldest round on the left: whole-pixel steps
// between the points, the lowest balance on the bottom row and the highest on the top, the
// newest balance marked with a dot.
class BalanceChart : public gui::Control {
 public:
  struct Point {
    int x = 0;
    int y = 0;
    bool operator==(const Point&) const = default;
  };

  BalanceChart();
  const char* kind() const override { return "BalanceChart"; }

  void set_balances(std::vector<std::int64_t> balances);
  // Where each balance is drawn, in whole units of the chart's box.
  std::vector<Point> points() const;
  // Every unit square of the line between them, in drawing order.
  std::vector<Point> line() const;
  void draw(gui::Canvas& canvas) override;

 private:
  std::vector<std::int64_t> _balances;
};

}  // namespace drovik
