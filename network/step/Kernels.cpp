#include "Kernels.h"

#include "Lanes.h"
#include "NodeRule.h"
#include "SpringRule.h"

#include <cmath>
#include <immintrin.h>

namespace step {

namespace {

// Four springs side by side, one per lane.
inline void EvaluateFour(const StepArrays& a, const std::int32_t* slots) {
    const auto& ends = a.topology->slotEnds;
    SpringSlot* springs[4];
    __m128 d[4], w[4];
    for (int l = 0; l < 4; ++l) {
        const auto& e = ends[static_cast<std::size_t>(slots[l])];
        const NodeMotion& first = a.motion[e[0]];
        const NodeMotion& second = a.motion[e[1]];
        // x1 - x2 and v1 - v2, one rounding each.
        d[l] = _mm_sub_ps(_mm_load_ps(first.position), _mm_load_ps(second.position));
        w[l] = _mm_sub_ps(_mm_load_ps(first.velocity), _mm_load_ps(second.velocity));
        springs[l] = &a.Spring(slots[l]);
    }
    _MM_TRANSPOSE4_PS(d[0], d[1], d[2], d[3]);
    _MM_TRANSPOSE4_PS(w[0], w[1], w[2], w[3]);
    __m128 rest = _mm_loadu_ps(&springs[0]->restLength);
    __m128 damping = _mm_loadu_ps(&springs[1]->restLength);
    __m128 stiffness = _mm_loadu_ps(&springs[2]->restLength);
    __m128 pre = _mm_loadu_ps(&springs[3]->restLength);
    // Rows: rest length, damping, spring constant, pre-tension.
    _MM_TRANSPOSE4_PS(rest, damping, stiffness, pre);

    const SpringLawResult<Lanes> r = SpringLaw<Lanes>({d[0]}, {d[1]}, {d[2]}, {w[0]}, {w[1]},
                                                      {w[2]}, {rest}, {stiffness}, {damping});
    __m128 fx = r.fx.v;
    __m128 fy = r.fy.v;
    __m128 fz = r.fz.v;
    __m128 fm = r.magnitude.v;
    // Per spring: force x, y, z and the magnitude in element 3.
    _MM_TRANSPOSE4_PS(fx, fy, fz, fm);
    _mm_storeu_ps(springs[0]->force, fx);
    _mm_storeu_ps(springs[1]->force, fy);
    _mm_storeu_ps(springs[2]->force, fz);
    _mm_storeu_ps(springs[3]->force, fm);
}

template <Attempt attempt, bool floor>
inline float UpdateOne(const StepArrays& a, std::int32_t n, float h, float floorHeight) {
    NodeMotion& now = a.motion[n];
    NodeMotion& saved = a.saved[n];
    const bool below = floor && now.position[1] < floorHeight;
    if (below) {
        now.position[1] = floorHeight;
    }
    if (attempt == Attempt::First) {
        _mm_store_ps(saved.position, _mm_load_ps(now.position));
        _mm_store_ps(saved.velocity, below ? _mm_setzero_ps() : _mm_load_ps(now.velocity));
    } else if (below) {
        _mm_store_ps(saved.velocity, _mm_setzero_ps());
    }
    const Topology& t = *a.topology;
    const NodeState node{now,
                         saved,
                         a.externalForce[n],
                         a.totalForce[n],
                         a.acceleration[n],
                         a.mass[n],
                         a.lastForceMagnitude[n],
                         a.fixed[n]};
    const float change = UpdateNode(node, h, [&](__m128 force) {
        const std::int32_t end = t.entryStart[static_cast<std::size_t>(n) + 1];
        for (std::int32_t e = t.entryStart[static_cast<std::size_t>(n)]; e < end; ++e) {
            const std::uint32_t entry = t.entry[static_cast<std::size_t>(e)];
            force = AddSignedForce(force, a.Spring(Topology::SlotOf(entry)).force,
                                   Topology::SignOf(entry));
        }
        return force;
    });
    return std::fabs(change);
}

} // namespace

void EvaluateSprings(const StepArrays& a, const std::int32_t* slots, std::int32_t count) {
    std::int32_t s = 0;
    for (; s + 4 <= count; s += 4) {
        EvaluateFour(a, slots + s);
    }
    for (; s < count; ++s) {
        const auto& e = a.topology->slotEnds[static_cast<std::size_t>(slots[s])];
        EvaluateSpring(a.motion[e[0]], a.motion[e[1]], a.Spring(slots[s]));
    }
}

template <Attempt attempt, bool floor>
float UpdateNodes(const StepArrays& a, std::int32_t first, std::int32_t end, float h,
                  float floorHeight) {
    float largest = 0.0f;
    for (std::int32_t n = first; n < end; ++n) {
        const float c = UpdateOne<attempt, floor>(a, n, h, floorHeight);
        if (c > largest) {
            largest = c;
        }
    }
    return largest;
}

template float UpdateNodes<Attempt::First, false>(const StepArrays&, std::int32_t, std::int32_t,
                                                  float, float);
template float UpdateNodes<Attempt::First, true>(const StepArrays&, std::int32_t, std::int32_t,
                                                 float, float);
template float UpdateNodes<Attempt::Retry, false>(const StepArrays&, std::int32_t, std::int32_t,
                                                  float, float);
template float UpdateNodes<Attempt::Retry, true>(const StepArrays&, std::int32_t, std::int32_t,
                                                 float, float);

} // namespace step
