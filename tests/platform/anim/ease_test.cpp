/*
 * Checks the easing curves against values worked out by hand, then scans BACK_OUT for the height
 * and place of its overshoot.
 */
#include <gtest/gtest.h>

#include "platform/anim/ease.hpp"

namespace drovik::anim {
namespace {

struct EaseCase {
  Ease kind;
  double t;
  double expected;
};

TEST(Ease, ValuesAlongTheCurve) {
  // The samples at 0.25 and 0.75 cover both halves of QUAD_IN_OUT: 2 * 0.25^2 is 0.125, and 1 - 2
  // * 0.25^2 is 0.875.
  const EaseCase cases[] = {
      {Ease::LINEAR, 0.0, 0.0},
      {Ease::LINEAR, 0.3, 0.3},
      {Ease::LINEAR, 1.0, 1.0},
      {Ease::QUAD_IN, 0.5, 0.25},
      {Ease::QUAD_IN, 0.1, 0.01},
      {Ease::QUAD_OUT, 0.5, 0.75},
      {Ease::QUAD_OUT, 0.1, 0.19},
      {Ease::QUAD_IN_OUT, 0.25, 0.125},
      {Ease::QUAD_IN_OUT, 0.5, 0.5},
      {Ease::QUAD_IN_OUT, 0.75, 0.875},
      {Ease::BACK_OUT, 0.0, 0.0},
      {Ease::BACK_OUT, 1.0, 1.0},
      {Ease::BACK_OUT, 0.5, 1.0876975},  // 1 + 2.70158 * -0.125 + 1.70158 * 0.25
      {Ease::QUAD_OUT, 1.0, 1.0},
      {Ease::QUAD_IN, 1.0, 1.0},
      // Outside [0, 1] the progress is clamped, so nothing overshoots its ends by mistake.
      {Ease::LINEAR, -0.5, 0.0},
      {Ease::QUAD_OUT, 1.5, 1.0},
      {Ease::BACK_OUT, 2.0, 1.0},
  };
  for (const auto& c : cases) {
    EXPECT_NEAR(ease(c.kind, c.t), c.expected, 1e-6)
        << "ease " << static_cast<int>(c.kind) << " at " << c.t;
  }
}

TEST(Ease, BackOutOvershootsByAboutTenPercentThenSettles) {
  double peak = 0.0;
  double peak_t = 0.0;
  // Steps of 0.001 are fine enough to find the peak, which the cubic given above puts near t =
  // 0.58 with a value of 1.1.
  for (int i = 0; i <= 1000; ++i) {
    const double t = i / 1000.0;
    if (ease(Ease::BACK_OUT, t) > peak) {
      peak = ease(Ease::BACK_OUT, t);
      peak_t = t;
    }
  }
  EXPECT_NEAR(peak, 1.1, 0.002);
  EXPECT_GT(peak_t, 0.5);
  EXPECT_LT(peak_t, 0.7);
}

}  // namespace
}  // namespace drovik::anim
