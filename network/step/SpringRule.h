#pragma once

#include "Lanes.h"
#include "network/storage/MeshStorage.h"

namespace step {

template <class F> struct SpringLawResult {
    F fx, fy, fz; // force on the first end
    F magnitude;  // k (L0 - L)
};

// The spring law from the ends' differences d = x1 - x2 and w = v1 - v2 (each
// element rounded once to float), for one spring (F = float) or four side by
// side (F = Lanes). The norm and the magnitude are evaluated in double, every
// other operation rounds to float in the rule's order. Ends at one point give
// no direction: such a spring exerts no force.
// Always inlined: four lanes' worth of arguments would go through the stack.
template <class F>
[[gnu::always_inline]] inline SpringLawResult<F>
SpringLaw(F dx, F dy, F dz, F wx, F wy, F wz, F restLength, F springConstant, F damping) {
    const auto x = Widen(dx);
    const auto y = Widen(dy);
    const auto z = Widen(dz);
    const F length = Narrow(Sqrt(x * x + y * y + z * z));
    const F magnitude = Narrow((Widen(restLength) - Widen(length)) * Widen(springConstant));
    const auto none = IsZero(length);
    const auto component = [&](F d, F w) {
        const F u = d / length;
        const F damped = (w * u) * u;
        return ZeroWhere(none, u * magnitude - damped * damping);
    };
    return {component(dx, wx), component(dy, wy), component(dz, wz), magnitude};
}

// The spring law for one spring between the ends `first` and `second`, into
// its record's halves. The end factors are 1.0, and a product with 1.0 is exact, so
// it is left out.
inline void EvaluateSpring(const NodeMotion& first, const NodeMotion& second, SpringForce& out,
                           const SpringParameters& spring) {
    const float* x1 = first.position;
    const float* x2 = second.position;
    const float* v1 = first.velocity;
    const float* v2 = second.velocity;
    const SpringLawResult<float> r =
        SpringLaw<float>(x1[0] - x2[0], x1[1] - x2[1], x1[2] - x2[2], v1[0] - v2[0], v1[1] - v2[1],
                         v1[2] - v2[2], spring.restLength, spring.springConstant, spring.damping);
    out.force[0] = r.fx;
    out.force[1] = r.fy;
    out.force[2] = r.fz;
    out.force[3] = r.magnitude;
}

} // namespace step
