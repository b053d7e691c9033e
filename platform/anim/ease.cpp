#include "platform/anim/ease.hpp"

#include <algorithm>

namespace drovik::anim {

namespace {
// The usual overshoot of a back ease: about 10 % past the target.
constexpr double BACK_OVERSHOOT = 1.70158;
}  // namespace

double ease(Ease kind, double t) {
  t = std::clamp(t, 0.0, 1.0);
  switch (kind) {
    case Ease::LINEAR:
      return t;
    case Ease::QUAD_IN:
      return t * t;
    case Ease::QUAD_OUT:
      return t * (2.0 - t);
    case Ease::QUAD_IN_OUT:
      return t < 0.5 ? 2.0 * t * t : 1.0 - 2.0 * (1.0 - t) * (1.0 - t);
    case Ease::BACK_OUT: {
      const double u = t - 1.0;
      return 1.0 + (BACK_OVERSHOOT + 1.0) * u * u * u + BACK_OVERSHOOT * u * u;
    }
  }
  return t;
}

}  // namespace drovik::anim
