#include "Kernels.h"

#include "Lanes.h"
#include "NodeRule.h"
#include "SpringRule.h"

#include <cmath>
#include <immintrin.h>

namespace step {

namespace {

// What the law needs of one spring: x1 - x2 and v1 - v2 (one rounding each)
// and its record's byte offset.
struct Lane {
    __m128 d, w;
    std::uint32_t record;
};

[[gnu::always_inline]] inline Lane Gather(const StepArrays& a, const PassSpring& spring) {
    const NodeMotion& first = a.MotionAt(spring.first);
    const NodeMotion& second = a.MotionAt(spring.second);
    return {_mm_sub_ps(_mm_load_ps(first.position), _mm_load_ps(second.position)),
            _mm_sub_ps(_mm_load_ps(first.velocity), _mm_load_ps(second.velocity)), spring.record};
}

// Four springs side by side, one per lane; everything stays in registers.
[[gnu::always_inline]] inline void EvaluateFour(const StepArrays& a, Lane l0, Lane l1, Lane l2,
                                                Lane l3) {
    _MM_TRANSPOSE4_PS(l0.d, l1.d, l2.d, l3.d);
    _MM_TRANSPOSE4_PS(l0.w, l1.w, l2.w, l3.w);
    __m128 rest = _mm_load_ps(&a.ParametersAt(l0.record).restLength);
    __m128 damping = _mm_load_ps(&a.ParametersAt(l1.record).restLength);
    __m128 stiffness = _mm_load_ps(&a.ParametersAt(l2.record).restLength);
    __m128 pre = _mm_load_ps(&a.ParametersAt(l3.record).restLength);
    // Rows: rest length, damping, spring constant, pre-tension.
    _MM_TRANSPOSE4_PS(rest, damping, stiffness, pre);

    const SpringLawResult<Lanes> r = SpringLaw<Lanes>({l0.d}, {l1.d}, {l2.d}, {l0.w}, {l1.w},
                                                      {l2.w}, {rest}, {stiffness}, {damping});
    __m128 fx = r.fx.v;
    __m128 fy = r.fy.v;
    __m128 fz = r.fz.v;
    __m128 fm = r.magnitude.v;
    // Per spring: force x, y, z and the magnitude in element 3.
    _MM_TRANSPOSE4_PS(fx, fy, fz, fm);
    _mm_store_ps(a.ForceAt(l0.record).force, fx);
    _mm_store_ps(a.ForceAt(l1.record).force, fy);
    _mm_store_ps(a.ForceAt(l2.record).force, fz);
    _mm_store_ps(a.ForceAt(l3.record).force, fm);
}

// The factor of an entry's force, by its second-end bit: the bit's value
// twice over is the byte offset of its row, so that no shift is needed.
alignas(16) const __m128 kSigns[2] = {{1.0f, 1.0f, 1.0f, 1.0f}, {-1.0f, -1.0f, -1.0f, -1.0f}};
static_assert(std::size_t{2} * Topology::kSecondEnd == sizeof(__m128));
inline __m128 SignOf(std::uint32_t entry) {
    return *reinterpret_cast<const __m128*>(reinterpret_cast<const std::byte*>(kSigns) +
                                            std::size_t{2} * (entry & Topology::kSecondEnd));
}

template <Attempt attempt, bool withFloor>
inline float UpdateOne(const StepArrays& a, std::int32_t n, float h, ExplicitFloor floor) {
    NodeMotion& now = a.motion[n];
    NodeMotion& saved = a.saved[n];
    // Contacts: the floor raises the node before it is saved, and stops the
    // saved velocity the update starts from.
    const bool below = withFloor && floor.Raise(now.position);
    if (attempt == Attempt::First) {
        _mm_store_ps(saved.position, _mm_load_ps(now.position));
        _mm_store_ps(saved.velocity, _mm_load_ps(now.velocity));
    }
    if (below && ExplicitFloor::Stops(a.fixed[n])) {
        StopVelocity(saved.velocity);
    }
    const NodeState node{now,
                         saved,
                         a.load[n],
                         a.totalForce[n],
                         a.acceleration[n],
                         a.mass[n],
                         a.lastForceMagnitude[n],
                         a.fixed[n]};
    const float change = UpdateNode(node, h, [&](__m128 force) {
        const std::uint32_t* entry = a.entries + a.entryStart[n];
        const std::uint32_t* end = a.entries + a.entryStart[n + 1];
        const auto* forces = reinterpret_cast<const std::byte*>(a.forces);
        for (; entry != end; ++entry) {
            const std::uint32_t e = *entry;
            force = AddSignedForce(
                force, reinterpret_cast<const float*>(forces + Topology::RecordOf(e)), SignOf(e));
        }
        return force;
    });
    return std::fabs(change);
}

} // namespace

void EvaluateSprings(const StepArrays& arrays, const PassSpring* springs, std::int32_t count) {
    const StepArrays a = arrays; // see UpdateNodes
    std::int32_t s = 0;
    // Eight at a time: two independent groups the processor can overlap.
    for (; s + 8 <= count; s += 8) {
        const PassSpring* g = springs + s;
        EvaluateFour(a, Gather(a, g[0]), Gather(a, g[1]), Gather(a, g[2]), Gather(a, g[3]));
        EvaluateFour(a, Gather(a, g[4]), Gather(a, g[5]), Gather(a, g[6]), Gather(a, g[7]));
    }
    for (; s + 4 <= count; s += 4) {
        const PassSpring* g = springs + s;
        EvaluateFour(a, Gather(a, g[0]), Gather(a, g[1]), Gather(a, g[2]), Gather(a, g[3]));
    }
    for (; s < count; ++s) {
        const PassSpring& spring = springs[s];
        EvaluateSpring(a.MotionAt(spring.first), a.MotionAt(spring.second),
                       a.ForceAt(spring.record), a.ParametersAt(spring.record));
    }
}

template <Attempt attempt, bool withFloor>
float UpdateNodes(const StepArrays& arrays, std::int32_t first, std::int32_t end, float h,
                  ExplicitFloor floor) {
    // A copy the stores cannot alias, so that the pointers stay in registers.
    const StepArrays a = arrays;
    float largest = 0.0f;
    for (std::int32_t n = first; n < end; ++n) {
        const float c = UpdateOne<attempt, withFloor>(a, n, h, floor);
        if (c > largest) {
            largest = c;
        }
    }
    return largest;
}

template float UpdateNodes<Attempt::First, false>(const StepArrays&, std::int32_t, std::int32_t,
                                                  float, ExplicitFloor);
template float UpdateNodes<Attempt::First, true>(const StepArrays&, std::int32_t, std::int32_t,
                                                 float, ExplicitFloor);
template float UpdateNodes<Attempt::Retry, false>(const StepArrays&, std::int32_t, std::int32_t,
                                                  float, ExplicitFloor);
template float UpdateNodes<Attempt::Retry, true>(const StepArrays&, std::int32_t, std::int32_t,
                                                 float, ExplicitFloor);

} // namespace step
