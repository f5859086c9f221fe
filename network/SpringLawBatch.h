#pragma once

#include "SpringLaw.h"

#include <algorithm>

#if GELVORA_STEP_SSE2
#include <emmintrin.h>
#endif

// The spring law for a run of springs. With SSE2 four springs go through the
// law side by side, one per lane. Every lane performs the same IEEE operations
// in the same order as EvaluateSpringLaw, so the results are identical bit
// for bit; the rest of the run goes through the scalar law.
//
// The run is done in two sweeps: the first gathers the end data and forms the
// differences, the second does the long-latency part (square roots and
// divisions) on independent groups, so that many of them overlap.
inline void EvaluateSpringLaws(CSpring* const* springs, int count) {
    int s = 0;
#if GELVORA_STEP_SSE2
    constexpr int kGroups = 64; // groups of four springs per round
    struct Group {
        __m128 dx, dy, dz; // first end minus second end, factored
        __m128 wx, wy, wz; // relative velocity, factored
        __m128 rest, stiffness, damping;
        __m128d squaredLow, squaredHigh; // squared lengths of lanes 0-1 and 2-3
    };
    alignas(16) Group groups[kGroups];

    // Four floats of a vector's storage; three-element vectors keep their
    // elements inline, and the fourth lane only ever lands in the unused row.
    static_assert(CVector::kInlineCapacity >= 4);
    const auto load = [](const CVector& v) { return _mm_loadu_ps(v.Data()); };
    const auto widenLow = [](__m128 v) { return _mm_cvtps_pd(v); };
    const auto widenHigh = [](__m128 v) { return _mm_cvtps_pd(_mm_movehl_ps(v, v)); };
    const auto narrow = [](__m128d low, __m128d high) {
        return _mm_movelh_ps(_mm_cvtpd_ps(low), _mm_cvtpd_ps(high));
    };
    const auto squared = [](__m128d x, __m128d y, __m128d z) {
        return _mm_add_pd(_mm_add_pd(_mm_mul_pd(x, x), _mm_mul_pd(y, y)), _mm_mul_pd(z, z));
    };

    while (s + 4 <= count) {
        const int groupCount = std::min(kGroups, (count - s) / 4);
        for (int g = 0; g < groupCount; ++g) {
            CSpring* const* lane = springs + s + 4 * g;
            const CSpring& a = *lane[0];
            const CSpring& b = *lane[1];
            const CSpring& c = *lane[2];
            const CSpring& d = *lane[3];
            Group& group = groups[g];

            __m128 f0 = load(a.m_endFactors), f1 = load(b.m_endFactors);
            __m128 f2 = load(c.m_endFactors), f3 = load(d.m_endFactors);
            _MM_TRANSPOSE4_PS(f0, f1, f2, f3);

            // Per component, one lane per spring: first end * f1st - second end * f2nd.
            const auto endDifference = [&](CVector CNode::*field, __m128 f1st, __m128 f2nd,
                                           __m128& x, __m128& y, __m128& z) {
                __m128 e1x = load(a.m_node1->*field), e1y = load(b.m_node1->*field);
                __m128 e1z = load(c.m_node1->*field), e1w = load(d.m_node1->*field);
                _MM_TRANSPOSE4_PS(e1x, e1y, e1z, e1w);
                __m128 e2x = load(a.m_node2->*field), e2y = load(b.m_node2->*field);
                __m128 e2z = load(c.m_node2->*field), e2w = load(d.m_node2->*field);
                _MM_TRANSPOSE4_PS(e2x, e2y, e2z, e2w);
                x = _mm_sub_ps(_mm_mul_ps(e1x, f1st), _mm_mul_ps(e2x, f2nd));
                y = _mm_sub_ps(_mm_mul_ps(e1y, f1st), _mm_mul_ps(e2y, f2nd));
                z = _mm_sub_ps(_mm_mul_ps(e1z, f1st), _mm_mul_ps(e2z, f2nd));
            };

            endDifference(&CNode::m_position, f0, f1, group.dx, group.dy, group.dz);
            group.squaredLow = squared(widenLow(group.dx), widenLow(group.dy), widenLow(group.dz));
            group.squaredHigh =
                squared(widenHigh(group.dx), widenHigh(group.dy), widenHigh(group.dz));

            endDifference(&CNode::m_velocity, f2, f3, group.wx, group.wy, group.wz);

            group.rest =
                _mm_setr_ps(a.m_restLength, b.m_restLength, c.m_restLength, d.m_restLength);
            group.stiffness = _mm_setr_ps(a.m_springConstant, b.m_springConstant,
                                          c.m_springConstant, d.m_springConstant);
            group.damping = _mm_setr_ps(a.m_damping, b.m_damping, c.m_damping, d.m_damping);
        }

        for (int g = 0; g < groupCount; ++g) {
            const Group& group = groups[g];
            const __m128 length =
                narrow(_mm_sqrt_pd(group.squaredLow), _mm_sqrt_pd(group.squaredHigh));
            const __m128 magnitude =
                narrow(_mm_mul_pd(_mm_sub_pd(widenLow(group.rest), widenLow(length)),
                                  widenLow(group.stiffness)),
                       _mm_mul_pd(_mm_sub_pd(widenHigh(group.rest), widenHigh(length)),
                                  widenHigh(group.stiffness)));
            // Coincident ends: no direction, no force.
            const __m128 degenerate = _mm_cmpeq_ps(length, _mm_setzero_ps());
            const auto component = [&](__m128 dc, __m128 wc) {
                const __m128 u = _mm_div_ps(dc, length);
                const __m128 w = _mm_mul_ps(_mm_mul_ps(wc, u), u);
                const __m128 force =
                    _mm_sub_ps(_mm_mul_ps(u, magnitude), _mm_mul_ps(w, group.damping));
                return _mm_andnot_ps(degenerate, force);
            };
            __m128 fx = component(group.dx, group.wx);
            __m128 fy = component(group.dy, group.wy);
            __m128 fz = component(group.dz, group.wz);
            __m128 fw = _mm_setzero_ps();
            _MM_TRANSPOSE4_PS(fx, fy, fz, fw);

            alignas(16) float magnitudes[4];
            _mm_store_ps(magnitudes, magnitude);
            CSpring* const* lane = springs + s + 4 * g;
            const __m128 forces[4] = {fx, fy, fz, fw};
            for (int l = 0; l < 4; ++l) {
                lane[l]->m_forceMagnitude = magnitudes[l];
                // Fourth lane zero: the unused slot stays clear.
                _mm_storeu_ps(lane[l]->m_force.Data(), forces[l]);
            }
        }
        s += 4 * groupCount;
    }
#endif
    for (; s < count; ++s) {
        EvaluateSpringLaw(*springs[s]);
    }
}
