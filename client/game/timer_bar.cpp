/*
 * Draws a bar whose width and colour come from asking the callback for the time left at each draw,
 * so no stored value can go stale.
 */
#include "client/game/timer_bar.hpp"

#include <algorithm>
#include <utility>

#include "client/services/ui_theme.hpp"
#include "platform/gui/canvas.hpp"

namespace drovik {

double timer_share(double seconds_left) {
  return std::clamp(seconds_left / TURN_TIMER_FULL, 0.0, 1.0);
}

gui::Color timer_color(double seconds_left) {
  // Exactly TURN_TIMER_LOW seconds is still GOLD.
  return seconds_left < TURN_TIMER_LOW ? UiTheme::BAD : UiTheme::GOLD;
}

TimerBar::TimerBar(std::function<double()> seconds_left) : _seconds_left(std::move(seconds_left)) {
  set_mouse_filter(gui::MouseFilter::IGNORE);
}

float TimerBar::filled_width() const {
  const double left = _seconds_left();
  if (left <= 0.0) return 0.0f;
  // At 7.5 seconds left the bar fills half the control's width.
  return static_cast<float>(size().x * timer_share(left));
}

void TimerBar::draw(gui::Canvas& canvas) {
  const double left = _seconds_left();
  if (left <= 0.0) return;
  canvas.draw_rect({0.0f, 0.0f, filled_width(), size().y}, timer_color(left));
}

}  // namespace drovik
