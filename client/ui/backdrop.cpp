#include "client/ui/backdrop.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "client/services/layout.hpp"
#include "client/services/ui_theme.hpp"
#include "platform/core/random.hpp"
#include "platform/gui/canvas.hpp"

namespace drovik {
namespace {

const gui::Color SKY_TOP = gui::Color::hex("#1a1440");
const gui::Color SKY_BOTTOM = gui::Color::hex("#3b2a6e");
const gui::Color FAR_HILLS = gui::Color::hex("#2a1f55");
const gui::Color NEAR_HILLS = gui::Color::hex("#1c1538");
constexpr gui::Color STAR{1.0f, 1.0f, 0.9f, 1.0f};

// Hills are designed for a 640-unit canvas and keep their distance from its bottom.
float hill_base(float h) {
  return h - 640.0f;
}

void fill_hills(gui::Canvas& canvas, float w, float h, float step, float (*height)(float, float),
                gui::Color color) {
  std::vector<gui::Vec2> points{{0.0f, h}};
  for (float x = 0.0f; x <= w; x += step) points.emplace_back(x, height(x, h));
  points.emplace_back(w, h);
  canvas.draw_polygon(points, color);
}

// The highest point of either line of hills.
float hills_top(float w, float h) {
  float top = h;
  for (float x = 0.0f; x <= w; x += 12.0f) top = std::min(top, Backdrop::far_hill_y(x, h));
  for (float x = 0.0f; x <= w; x += 8.0f) top = std::min(top, Backdrop::near_hill_y(x, h));
  return top;
}

}  // namespace

Backdrop::Backdrop() {
  set_mouse_filter(gui::MouseFilter::IGNORE);
  core::SeededRandom random(STAR_SEED);
  for (Star& star : _stars) {
    star.x = static_cast<float>(random.next_int(0, 359));
    star.y = static_cast<float>(random.next_int(40, 420));
    star.phase = random.next_float() * 2.0 * std::numbers::pi;
    _lowest_star = std::max(_lowest_star, star.y + 2.0f);
  }
}

float Backdrop::far_hill_y(float x, float h) {
  const double wave = 18.0 * std::sin(0.02 * x + 1.0) + 6.0 * std::sin(0.07 * x);
  return hill_base(h) + 470.0f + static_cast<float>(std::round(wave));
}

float Backdrop::near_hill_y(float x, float h) {
  const double wave = 14.0 * std::sin(0.03 * x + 3.0) + 4.0 * std::sin(0.11 * x);
  return hill_base(h) + 520.0f + static_cast<float>(std::round(wave));
}

void Backdrop::process(double dt) {
  gui::Control::process(dt);
  _t += dt;
}

void Backdrop::draw(gui::Canvas& canvas) {
  const float w = CANVAS_W;
  const float h = size().y;
  const auto sky = [w, h](gui::Canvas& c) {
    const float band = h / SKY_BANDS;
    for (int i = 0; i < SKY_BANDS; ++i) {
      const gui::Color color = UiTheme::blend(SKY_TOP, SKY_BOTTOM, i / 15.0f);
      c.draw_rect({0.0f, i * band, w, band + 1.0f}, color);
    }
  };
  const auto hills = [w, h](gui::Canvas& c) {
    fill_hills(c, w, h, 12.0f, &Backdrop::far_hill_y, FAR_HILLS);
    fill_hills(c, w, h, 8.0f, &Backdrop::near_hill_y, NEAR_HILLS);
  };
  // The sky and the hills stand still: each is drawn once into a texture and shown from it, the
  // stars twinkle between them. The hills' strip is shown whole (its sky too), so it can stand
  // in only where no star reaches into it; elsewhere the hills are drawn over the stars as ever.
  _sky.draw(canvas, {0.0f, 0.0f, w, h}, 0, sky);
  for (const Star& star : _stars) {
    const double glow = 0.4 + 0.6 * std::abs(std::sin(1.5 * _t + star.phase));
    canvas.draw_rect({star.x, star.y, 2.0f, 2.0f}, STAR.with_alpha(static_cast<float>(glow)));
  }
  const float top = std::floor(hills_top(w, h));
  if (_lowest_star > top) {
    hills(canvas);
    return;
  }
  _hills.draw(canvas, {0.0f, top, w, h - top}, 0, [&](gui::Canvas& c) {
    sky(c);
    hills(c);
  });
}

}  // namespace drovik
