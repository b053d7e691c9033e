#include "client/game/timer_bar.hpp"

#include <algorithm>

#include "client/game/table_screen.hpp"
#include "client/services/ui_theme.hpp"
#include "platform/gui/canvas.hpp"

namespace drovik {

double timer_share(double seconds_left) {
  return std::clamp(seconds_left / TableScreen::TIMER_FULL, 0.0, 1.0);
}

gui::Color timer_color(double seconds_left) {
  return seconds_left < TableScreen::TIMER_LOW ? UiTheme::BAD : UiTheme::GOLD;
}

TimerBar::TimerBar(const TableScreen& table) : screen(table) {
  set_mouse_filter(gui::MouseFilter::IGNORE);
}

float TimerBar::filled_width() const {
  const double left = screen.time_left();
  if (left <= 0.0) return 0.0f;
  return static_cast<float>(size().x * timer_share(left));
}

void TimerBar::draw(gui::Canvas& canvas) {
  const double left = screen.time_left();
  if (left <= 0.0) return;
  canvas.draw_rect({0.0f, 0.0f, filled_width(), size().y}, timer_color(left));
}

}  // namespace drovik
