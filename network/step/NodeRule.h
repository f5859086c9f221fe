#pragma once

#include "FixedRule.h"
#include "MassRule.h"
#include "network/storage/MeshStorage.h"

#include <immintrin.h>

namespace step {

// One node's state in its storage.
struct NodeState {
    NodeMotion& now;
    const NodeMotion& saved;
    const Float4& externalForce;
    Float4& totalForce;
    Float4& acceleration;
    float mass;
    float& lastForceMagnitude;
    bool fixed;
};

// The node update from the saved state; returns the signed change of the
// force magnitude. `addSpringForces(force)` returns the external force
// `force` plus the node's signed spring forces, added in list order (one
// float rounding each). A fixed node changes nothing and returns 0. Each
// addition, product and quotient rounds once to float; the norm is formed in
// double. Element 3 of the quadruples is masked once the forces are summed:
// the lanes never mix, so what it held never reaches x, y or z.
template <class AddSpringForces>
inline float UpdateNode(const NodeState& node, float h, AddSpringForces addSpringForces) {
    if (Held(node.fixed)) {
        return 0.0f;
    }
    const __m128 xyz = _mm_castsi128_ps(_mm_setr_epi32(-1, -1, -1, 0));
    const __m128 force = _mm_and_ps(addSpringForces(_mm_load_ps(node.externalForce.v)), xyz);
    // ((f0^2 + f1^2) + f2^2) in double.
    const __m128d low = _mm_cvtps_pd(force);
    const __m128d lowSquares = _mm_mul_pd(low, low);
    const __m128d high = _mm_cvtps_pd(_mm_movehl_ps(force, force));
    const __m128d sum = _mm_add_sd(_mm_add_sd(lowSquares, _mm_unpackhi_pd(lowSquares, lowSquares)),
                                   _mm_mul_sd(high, high));
    const float magnitude = static_cast<float>(_mm_cvtsd_f64(_mm_sqrt_sd(sum, sum)));
    const float change = magnitude - node.lastForceMagnitude;
    node.lastForceMagnitude = magnitude;

    const __m128 acceleration =
        MassAccelerates(node.mass) ? _mm_div_ps(force, _mm_set1_ps(node.mass)) : _mm_setzero_ps();
    const __m128 step = _mm_set1_ps(h);
    // The position moves with the velocity from before this update.
    const __m128 position = _mm_add_ps(_mm_load_ps(node.saved.position),
                                       _mm_mul_ps(_mm_load_ps(node.now.velocity), step));
    const __m128 velocity =
        _mm_add_ps(_mm_load_ps(node.saved.velocity), _mm_mul_ps(acceleration, step));
    _mm_store_ps(node.totalForce.v, force);
    _mm_store_ps(node.acceleration.v, acceleration);
    _mm_store_ps(node.now.position, position);
    _mm_store_ps(node.now.velocity, velocity);
    return change;
}

// One signed spring force (a SpringForce, 16-byte aligned) added to the
// running sum, `sign` being +1 or -1 in every lane. A product with -1.0, not a
// flip of the sign bit: a NaN keeps its sign as the rule's does.
inline __m128 AddSignedForce(__m128 sum, const float* springForce, __m128 sign) {
    return _mm_add_ps(sum, _mm_mul_ps(_mm_load_ps(springForce), sign));
}

} // namespace step
