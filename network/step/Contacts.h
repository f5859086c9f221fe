#pragma once

#include <immintrin.h>

namespace step {

// Whether a fixed node that touches the floor stops as a free one does.
enum class FixedAtFloor { Stops, KeepsVelocity };

// Sets a velocity (16-byte aligned, element 3 unused) to zero.
inline void StopVelocity(float* velocity) {
    _mm_store_ps(velocity, _mm_setzero_ps());
}

// The contact stage's first collider: the floor, a horizontal plane at
// `height` along y. A node below it is raised onto it (only y changes, and
// only upwards; a node is never lowered) and stops. The integrators differ in
// which velocity stops and in the fixed nodes, and say so through the rule:
// - the explicit step updates a node from its saved state, so a node below
//   stops its saved velocity (its position still moves by the current one),
//   and so does a fixed node (FixedAtFloor::Stops);
// - the other integrators stop the node's own velocity, and a fixed node
//   keeps its velocity (FixedAtFloor::KeepsVelocity).
template <FixedAtFloor rule> struct Floor {
    float height;

    // Raises `position` (x, y, z) onto the floor; true when it was below.
    bool Raise(float* position) const {
        if (position[1] < height) {
            position[1] = height;
            return true;
        }
        return false;
    }
    // Whether a node that was raised stops.
    static constexpr bool Stops(bool fixed) { return rule == FixedAtFloor::Stops || !fixed; }
    // The whole contact of one node: raised, and `velocity` stopped where the rule says.
    bool Touch(float* position, float* velocity, bool fixed) const {
        if (!Raise(position)) {
            return false;
        }
        if (Stops(fixed)) {
            StopVelocity(velocity);
        }
        return true;
    }
};

// The explicit step's floor and the other integrators'.
using ExplicitFloor = Floor<FixedAtFloor::Stops>;
using IntegratorFloor = Floor<FixedAtFloor::KeepsVelocity>;

} // namespace step
