#include "Kernels.h"

#include "Instructions.h"
#include "KernelPaths.h"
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
    // Turns four springs' vectors into one vector per coordinate: l0.d then holds the four x
    // differences, l1.d the y and l2.d the z. l3.d receives the unused fourth elements. The lanes
    // are passed by value because this overwrites them.
    _MM_TRANSPOSE4_PS(l0.d, l1.d, l2.d, l3.d);
    _MM_TRANSPOSE4_PS(l0.w, l1.w, l2.w, l3.w);
    // Each load takes a whole record of four floats starting at restLength, so the names fit only
    // after the transposition; until then `damping` holds all the parameters of the second spring.
    // The aligned loads need records on 16-byte boundaries.
    __m128 rest = _mm_load_ps(&a.ParametersAt(l0.record).restLength);
    __m128 damping = _mm_load_ps(&a.ParametersAt(l1.record).restLength);
    __m128 stiffness = _mm_load_ps(&a.ParametersAt(l2.record).restLength);
    __m128 pre = _mm_load_ps(&a.ParametersAt(l3.record).restLength);
    // Rows: rest length, damping, spring constant, pre-tension.
    _MM_TRANSPOSE4_PS(rest, damping, stiffness, pre);

    // The law takes stiffness before damping, the reverse of their order in the record.
    const SpringLawResult<Lanes> r = SpringLaw<Lanes>({l0.d}, {l1.d}, {l2.d}, {l0.w}, {l1.w},
                                                      {l2.w}, {rest}, {stiffness}, {damping});
    __m128 fx = r.fx.v;
    __m128 fy = r.fy.v;
    __m128 fz = r.fz.v;
    __m128 fm = r.magnitude.v;
    // Per spring: force x, y, z and the magnitude in element 3.
    _MM_TRANSPOSE4_PS(fx, fy, fz, fm);
    // After the transposition fx is the complete record of the first spring, fy that of the
    // second, and so on.
    _mm_store_ps(a.ForceAt(l0.record).force, fx);
    _mm_store_ps(a.ForceAt(l1.record).force, fy);
    _mm_store_ps(a.ForceAt(l2.record).force, fz);
    _mm_store_ps(a.ForceAt(l3.record).force, fm);
}

// The factor of an entry's force, by its second-end bit: the bit's value
// twice over is the byte offset of its row, so that no shift is needed.
alignas(16) const __m128 kSigns[2] = {{1.0f, 1.0f, 1.0f, 1.0f}, {-1.0f, -1.0f, -1.0f, -1.0f}};
// A vector has 16 bytes, so the bit must have the value 8: an entry without it reads offset 0, the
// factor 1, and one with it reads offset 16, the factor -1.
static_assert(std::size_t{2} * Topology::kSecondEnd == sizeof(__m128));
inline __m128 SignOf(std::uint32_t entry) {
    return *reinterpret_cast<const __m128*>(reinterpret_cast<const std::byte*>(kSigns) +
                                            std::size_t{2} * (entry & Topology::kSecondEnd));
}

// The running sum plus the force of one entry.
[[gnu::always_inline]] inline __m128 AddEntry(__m128 sum, const std::byte* forces,
                                              std::uint32_t e) {
    return AddSignedForce(sum, reinterpret_cast<const float*>(forces + Topology::RecordOf(e)),
                          SignOf(e));
}

// The spring force sums of the `count` nodes from `n` on, each starting
// from its load, side by side: every node keeps its own order of additions,
// and the independent chains overlap.
constexpr int kSumNodes = 4;
template <int count>
[[gnu::always_inline]] inline void SumForces(const StepArrays& a, std::int32_t n, __m128* sums) {
    const auto* forces = reinterpret_cast<const std::byte*>(a.forces);
    const std::int32_t* start = a.entryStart + n;
    std::int32_t common = start[1] - start[0];
#pragma GCC unroll 4
    for (int k = 0; k < count; ++k) {
        sums[k] = _mm_load_ps(a.load[n + k].v);
        const std::int32_t length = start[k + 1] - start[k];
        common = length < common ? length : common;
    }
    for (std::int32_t i = 0; i < common; ++i) {
#pragma GCC unroll 4
        for (int k = 0; k < count; ++k) {
            sums[k] = AddEntry(sums[k], forces, a.entries[start[k] + i]);
        }
    }
#pragma GCC unroll 4
    for (int k = 0; k < count; ++k) {
        for (std::int32_t e = start[k] + common; e < start[k + 1]; ++e) {
            sums[k] = AddEntry(sums[k], forces, a.entries[e]);
        }
    }
}

// True when x, y or z of the position or the velocity is infinite or NaN
// (all exponent bits set); an integer test, so that it raises no flags.
inline bool NonFinite(const NodeMotion& node) {
    const __m128i exponent = _mm_set1_epi32(0x7f800000);
    const __m128i p = _mm_and_si128(_mm_castps_si128(_mm_load_ps(node.position)), exponent);
    const __m128i v = _mm_and_si128(_mm_castps_si128(_mm_load_ps(node.velocity)), exponent);
    const __m128i bad = _mm_or_si128(_mm_cmpeq_epi32(p, exponent), _mm_cmpeq_epi32(v, exponent));
    return (_mm_movemask_ps(_mm_castsi128_ps(bad)) & 0x7) != 0;
}

// One node's update from its summed forces `sum`.
template <Attempt attempt, bool withFloor>
[[gnu::always_inline]] inline float UpdateOne(const StepArrays& a, std::int32_t n, float h,
                                              ExplicitFloor floor, __m128 sum) {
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
    // `sum` already starts from the node's load, the force UpdateNode hands in.
    const float change = UpdateNode(node, h, [sum](__m128) { return sum; });
    return std::fabs(change);
}

} // namespace

void EvaluateSprings(const StepArrays& arrays, const PassSpring* springs, std::int32_t count) {
    if (ActiveInstructions() == Instructions::Avx2) {
        EvaluateSpringsAvx2(arrays, springs, count);
    } else {
        EvaluateSpringsSse2(arrays, springs, count);
    }
}

void EvaluateSpringsSse2(const StepArrays& arrays, const PassSpring* springs, std::int32_t count) {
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

// One node's update from its summed forces, and what it adds to the run.
template <Attempt attempt, bool withFloor>
[[gnu::always_inline]] inline void UpdateInto(NodeRun& run, const StepArrays& a, std::int32_t n,
                                              float h, ExplicitFloor floor, __m128 sum) {
    const float c = UpdateOne<attempt, withFloor>(a, n, h, floor, sum);
    if (c > run.largestChange) {
        run.largestChange = c;
    }
    if (run.firstNonFinite < 0 && NonFinite(a.motion[n])) {
        run.firstNonFinite = n;
    }
}

template <Attempt attempt, bool withFloor>
NodeRun UpdateNodes(const StepArrays& arrays, std::int32_t first, std::int32_t end, float h,
                    ExplicitFloor floor) {
    // A copy the stores cannot alias, so that the pointers stay in registers.
    const StepArrays a = arrays;
    NodeRun run;
    std::int32_t n = first;
    for (; n + kSumNodes <= end; n += kSumNodes) {
        __m128 sums[kSumNodes];
        SumForces<kSumNodes>(a, n, sums);
#pragma GCC unroll 4
        for (int k = 0; k < kSumNodes; ++k) {
            UpdateInto<attempt, withFloor>(run, a, n + k, h, floor, sums[k]);
        }
    }
    for (; n < end; ++n) {
        __m128 sum;
        SumForces<1>(a, n, &sum);
        UpdateInto<attempt, withFloor>(run, a, n, h, floor, sum);
    }
    return run;
}

template NodeRun UpdateNodes<Attempt::First, false>(const StepArrays&, std::int32_t, std::int32_t,
                                                    float, ExplicitFloor);
template NodeRun UpdateNodes<Attempt::First, true>(const StepArrays&, std::int32_t, std::int32_t,
                                                   float, ExplicitFloor);
template NodeRun UpdateNodes<Attempt::Retry, false>(const StepArrays&, std::int32_t, std::int32_t,
                                                    float, ExplicitFloor);
template NodeRun UpdateNodes<Attempt::Retry, true>(const StepArrays&, std::int32_t, std::int32_t,
                                                   float, ExplicitFloor);

} // namespace step
