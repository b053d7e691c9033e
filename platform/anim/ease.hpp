#pragma once

namespace drovik::anim {

enum class Ease { LINEAR, QUAD_IN, QUAD_OUT, QUAD_IN_OUT, BACK_OUT };

// The eased progress for a linear progress t in [0, 1] (t outside is clamped).
double ease(Ease kind, double t);

}  // namespace drovik::anim
