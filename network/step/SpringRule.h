#pragma once

#include <cmath>

namespace step {
// The spring law from the ends' differences d = x1 - x2 and w = v1 - v2, each
// element rounded once to float: writes the force on the first end to
// `force[0..2]` and returns the magnitude k (L0 - L). The norm and the
// magnitude are evaluated in double, every other operation rounds to float in
// the rule's order.
inline float ApplySpringLaw(const float* d, const float* w, float restLength, float springConstant,
                            float damping, float* force) {
    const double d0 = d[0];
    const double d1 = d[1];
    const double d2 = d[2];
    const float length = static_cast<float>(std::sqrt(d0 * d0 + d1 * d1 + d2 * d2));
    const float magnitude =
        static_cast<float>((double(restLength) - double(length)) * double(springConstant));
    // Ends at one point give no direction: such a spring exerts no force.
    if (length == 0.0f) {
        force[0] = force[1] = force[2] = 0.0f;
        return magnitude;
    }
    for (int i = 0; i < 3; ++i) {
        const float u = d[i] / length;
        const float damped = (w[i] * u) * u;
        force[i] = u * magnitude - damped * damping;
    }
    return magnitude;
}
} // namespace step
