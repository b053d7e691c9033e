/*
 * Draws a history of balances as a one-unit-thick line with a dot on the newest value. points()
 * scales the balances to whole positions in the control's current size, line() joins them into a
 * run of pixels, and draw() paints both over a dark frame. Nothing scaled is stored, so a new size
 * or new balances show at the next draw.
 */
#include "client/ui/balance_chart.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "client/services/ui_theme.hpp"
#include "platform/gui/canvas.hpp"

namespace drovik {

namespace {

constexpr int INSET = 3;  // keeps the end dot inside the frame
constexpr int DOT = 3;

}  // namespace

BalanceChart::BalanceChart() {
  set_mouse_filter(gui::MouseFilter::IGNORE);
}

void BalanceChart::set_balances(std::vector<std::int64_t> balances) {
  _balances = std::move(balances);
}

std::vector<BalanceChart::Point> BalanceChart::points() const {
  std::vector<Point> out;
  if (_balances.empty()) return out;
  // At least 1, so that a control smaller than its insets never yields a negative extent below.
  const int w = std::max(1, static_cast<int>(size().x) - 2 * INSET);
  const int h = std::max(1, static_cast<int>(size().y) - 2 * INSET);
  const auto [low, high] = std::minmax_element(_balances.begin(), _balances.end());
  const double span = static_cast<double>(*high - *low);
  const std::size_t n = _balances.size();
  for (std::size_t i = 0; i < n; ++i) {
    // A single balance sits in the middle, which also avoids dividing by zero.
    const double across = n > 1 ? static_cast<double>(i) / static_cast<double>(n - 1) : 0.5;
    // A flat line runs through the middle.
    const double up = span > 0 ? static_cast<double>(_balances[i] - *low) / span : 0.5;
    // Height is flipped because y grows downwards. In a 106x56 control, balances 100, 300, 200
    // land at (3,52), (53,3) and (102,28).
    out.push_back({INSET + static_cast<int>(std::lround(across * (w - 1))),
                   INSET + static_cast<int>(std::lround((1.0 - up) * (h - 1)))});
  }
  return out;
}

std::vector<BalanceChart::Point> BalanceChart::line() const {
  const std::vector<Point> at = points();
  std::vector<Point> out;
  if (at.empty()) return out;
  out.push_back(at.front());
  for (std::size_t i = 1; i < at.size(); ++i) {
    // Bresenham from the last point to this one, without the start (already drawn).
    int x = at[i - 1].x;
    int y = at[i - 1].y;
    const int dx = std::abs(at[i].x - x);
    const int dy = -std::abs(at[i].y - y);
    const int sx = x < at[i].x ? 1 : -1;
    const int sy = y < at[i].y ? 1 : -1;
    int err = dx + dy;
    // Two balances on the same pixel add nothing. From (3,3) to (6,4) the error starts at 2 and
    // the loop adds (4,3), (5,4), (6,4).
    while (x != at[i].x || y != at[i].y) {
      const int e2 = 2 * err;
      if (e2 >= dy) {
        err += dy;
        x += sx;
      }
      // Tests the value taken before the x step changed the error, so one pass can move
      // diagonally.
      if (e2 <= dx) {
        err += dx;
        y += sy;
      }
      out.push_back({x, y});
    }
  }
  return out;
}

void BalanceChart::draw(gui::Canvas& canvas) {
  const gui::Vec2 s = size();
  canvas.draw_rect({0.0f, 0.0f, s.x, s.y}, UiTheme::INK);
  // A faint middle line for scale.
  const float mid = std::floor(s.y / 2.0f);
  for (float x = INSET; x < s.x - INSET; x += 4.0f) {
    canvas.draw_rect({x, mid, 2.0f, 1.0f}, UiTheme::PANEL_HI);
  }
  for (const Point& p : line()) {
    canvas.draw_rect({static_cast<float>(p.x), static_cast<float>(p.y), 1.0f, 1.0f}, UiTheme::GOLD);
  }
  const std::vector<Point> at = points();
  // With no balances the frame and the dashed middle line remain, and back() below is not reached.
  if (at.empty()) return;
  const Point last = at.back();
  canvas.draw_rect({static_cast<float>(last.x - DOT / 2), static_cast<float>(last.y - DOT / 2),
                    static_cast<float>(DOT), static_cast<float>(DOT)},
                   UiTheme::GOOD);
}

}  // namespace drovik
