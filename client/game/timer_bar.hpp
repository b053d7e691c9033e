#pragma once

#include "platform/gui/color.hpp"
#include "platform/gui/control.hpp"

namespace drovik {

class TableScreen;

// The share of a full turn-timer bar for the seconds left: a full bar stands for 15 s or more.
double timer_share(double seconds_left);
// GOLD, or BAD in the last five seconds.
gui::Color timer_color(double seconds_left);

// The turn timer along the bottom of the active opponent's panel: it follows the table's turn
// deadline every frame and draws nothing once the turn is over.
class TimerBar : public gui::Control {
 public:
  explicit TimerBar(const TableScreen& screen);
  const char* kind() const override { return "TimerBar"; }

  // The filled width now, for tests and captures.
  float filled_width() const;
  void draw(gui::Canvas& canvas) override;

  const TableScreen& screen;
};

}  // namespace drovik
