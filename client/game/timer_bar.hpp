#pragma once

#include <functional>

#include "platform/gui/color.hpp"
#include "platform/gui/control.hpp"

namespace drovik {

// A full turn-timer bar stands for this many seconds or more; it turns red under the second.
constexpr double TURN_TIMER_FULL = 15.0;
constexpr double TURN_TIMER_LOW = 5.0;

// The share of a full turn-timer bar for the seconds left: a full bar stands for 15 s or more.
double timer_share(double seconds_left);
// GOLD, or BAD in the last five seconds.
gui::Color timer_color(double seconds_left);

// The turn timer along the bottom of the active opponent's panel: it follows the table's turn
// deadline every frame and draws nothing once the turn is over.
class TimerBar : public gui::Control {
 public:
  // `seconds_left` reads the time left of the current turn, negative once it is over.
  explicit TimerBar(std::function<double()> seconds_left);
  const char* kind() const override { return "TimerBar"; }

  // The filled width now, for tests and captures.
  float filled_width() const;
  void draw(gui::Canvas& canvas) override;

 private:
  std::function<double()> _seconds_left;
};

}  // namespace drovik
