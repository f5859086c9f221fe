#pragma once

#include "SpringLaw.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// The spring law for a run of springs. With SSE2 four springs go through the
// law side by side, one per lane. Every lane performs the same IEEE operations
// in the same order as EvaluateSpringLaw, so the results are identical bit
// for bit; the rest of the run goes through the scalar law.
inline void EvaluateSpringLaws(CSpring* const* springs, int count) {
    int s = 0;
#if defined(__SSE2__)
    // Elements 0..3 of a vector's storage; the fourth lane of a three-element
    // vector is the unused inline slot and never reaches a result.
    const auto load = [](const CVector& v) { return _mm_loadu_ps(v.Data()); };
    const auto widenLow = [](__m128 v) { return _mm_cvtps_pd(v); };
    const auto widenHigh = [](__m128 v) { return _mm_cvtps_pd(_mm_movehl_ps(v, v)); };
    const auto narrow = [](__m128d low, __m128d high) {
        return _mm_movelh_ps(_mm_cvtpd_ps(low), _mm_cvtpd_ps(high));
    };
    for (; s + 4 <= count; s += 4) {
        CSpring& a = *springs[s];
        CSpring& b = *springs[s + 1];
        CSpring& c = *springs[s + 2];
        CSpring& d = *springs[s + 3];

        __m128 x1x = load(a.m_node1->m_position), x1y = load(b.m_node1->m_position);
        __m128 x1z = load(c.m_node1->m_position), x1w = load(d.m_node1->m_position);
        _MM_TRANSPOSE4_PS(x1x, x1y, x1z, x1w);
        __m128 x2x = load(a.m_node2->m_position), x2y = load(b.m_node2->m_position);
        __m128 x2z = load(c.m_node2->m_position), x2w = load(d.m_node2->m_position);
        _MM_TRANSPOSE4_PS(x2x, x2y, x2z, x2w);
        __m128 f0 = load(a.m_endFactors), f1 = load(b.m_endFactors);
        __m128 f2 = load(c.m_endFactors), f3 = load(d.m_endFactors);
        _MM_TRANSPOSE4_PS(f0, f1, f2, f3);

        const __m128 dx = _mm_sub_ps(_mm_mul_ps(x1x, f0), _mm_mul_ps(x2x, f1));
        const __m128 dy = _mm_sub_ps(_mm_mul_ps(x1y, f0), _mm_mul_ps(x2y, f1));
        const __m128 dz = _mm_sub_ps(_mm_mul_ps(x1z, f0), _mm_mul_ps(x2z, f1));

        const auto squaredLength = [](__m128d x, __m128d y, __m128d z) {
            return _mm_add_pd(_mm_add_pd(_mm_mul_pd(x, x), _mm_mul_pd(y, y)), _mm_mul_pd(z, z));
        };
        const __m128d lengthLow =
            _mm_sqrt_pd(squaredLength(widenLow(dx), widenLow(dy), widenLow(dz)));
        const __m128d lengthHigh =
            _mm_sqrt_pd(squaredLength(widenHigh(dx), widenHigh(dy), widenHigh(dz)));
        const __m128 length = narrow(lengthLow, lengthHigh);

        const __m128 rest = _mm_setr_ps(a.m_restLength, b.m_restLength, c.m_restLength,
                                        d.m_restLength);
        const __m128 stiffness = _mm_setr_ps(a.m_springConstant, b.m_springConstant,
                                             c.m_springConstant, d.m_springConstant);
        const __m128 damping = _mm_setr_ps(a.m_damping, b.m_damping, c.m_damping, d.m_damping);
        const __m128 magnitude =
            narrow(_mm_mul_pd(_mm_sub_pd(widenLow(rest), widenLow(length)), widenLow(stiffness)),
                   _mm_mul_pd(_mm_sub_pd(widenHigh(rest), widenHigh(length)),
                              widenHigh(stiffness)));

        __m128 v1x = load(a.m_node1->m_velocity), v1y = load(b.m_node1->m_velocity);
        __m128 v1z = load(c.m_node1->m_velocity), v1w = load(d.m_node1->m_velocity);
        _MM_TRANSPOSE4_PS(v1x, v1y, v1z, v1w);
        __m128 v2x = load(a.m_node2->m_velocity), v2y = load(b.m_node2->m_velocity);
        __m128 v2z = load(c.m_node2->m_velocity), v2w = load(d.m_node2->m_velocity);
        _MM_TRANSPOSE4_PS(v2x, v2y, v2z, v2w);

        // Coincident ends: no direction, no force.
        const __m128 degenerate = _mm_cmpeq_ps(length, _mm_setzero_ps());
        const auto component = [&](__m128 dc, __m128 v1c, __m128 v2c) {
            const __m128 u = _mm_div_ps(dc, length);
            __m128 w = _mm_sub_ps(_mm_mul_ps(v1c, f2), _mm_mul_ps(v2c, f3));
            w = _mm_mul_ps(_mm_mul_ps(w, u), u);
            const __m128 force = _mm_sub_ps(_mm_mul_ps(u, magnitude), _mm_mul_ps(w, damping));
            return _mm_andnot_ps(degenerate, force);
        };
        __m128 fx = component(dx, v1x, v2x);
        __m128 fy = component(dy, v1y, v2y);
        __m128 fz = component(dz, v1z, v2z);
        __m128 fw = _mm_setzero_ps();
        _MM_TRANSPOSE4_PS(fx, fy, fz, fw);

        alignas(16) float magnitudes[4];
        _mm_store_ps(magnitudes, magnitude);
        CSpring* const lanes[4] = {&a, &b, &c, &d};
        const __m128 forces[4] = {fx, fy, fz, fw};
        for (int lane = 0; lane < 4; ++lane) {
            CSpring& spring = *lanes[lane];
            spring.m_forceMagnitude = magnitudes[lane];
            float* out = spring.m_force.Data();
            alignas(16) float values[4];
            _mm_store_ps(values, forces[lane]);
            out[0] = values[0];
            out[1] = values[1];
            out[2] = values[2];
        }
    }
#endif
    for (; s < count; ++s) {
        EvaluateSpringLaw(*springs[s]);
    }
}
