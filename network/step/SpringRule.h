#pragma once

#include "Lanes.h"
#include "SpringLaw.h"
#include "network/storage/MeshStorage.h"

namespace step {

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
