#pragma once

#include <array>

#include "platform/gui/control.hpp"
#include "platform/gui/layer_cache.hpp"

namespace drovik {

// The night sky behind a screen: sky bands, twinkling stars and two lines of hills. The stars come
// from a fixed seed, so every screen and every run shows the same field.
class Backdrop : public gui::Control {
 public:
  static constexpr int STAR_COUNT = 60;
  static constexpr unsigned STAR_SEED = 7;
  static constexpr int SKY_BANDS = 16;

  struct Star {
    float x;
    float y;
    double phase;
  };

  Backdrop();
  const char* kind() const override { return "Backdrop"; }

  const std::array<Star, STAR_COUNT>& stars() const { return _stars; }
  double clock() const { return _t; }

  void process(double dt) override;
  void draw(gui::Canvas& canvas) override;

  // The hill lines' heights at x for a canvas of height h (whole units).
  static float far_hill_y(float x, float h);
  static float near_hill_y(float x, float h);

 private:
  std::array<Star, STAR_COUNT> _stars{};
  float _lowest_star = 0.0f;  // the bottom edge of the lowest star
  gui::LayerCache _sky;
  gui::LayerCache _hills;  // the strip of sky and hills below every star
  double _t = 0.0;
};

}  // namespace drovik
