#include "Node.h"
#include "Spring.h"
#include "SpringLaw.h"

#include <cmath>
#include <cstddef>

#if GELVORA_STEP_SSE2
#include <emmintrin.h>
#endif

// The node update. A node without a usable mass (zero, negative or not
// finite) is not accelerated: it keeps moving with its velocity as if it were
// infinitely heavy, instead of turning the mesh into NaN.
//
// Same roundings as the update written with CVector operators: each signed
// spring force is exact, each addition, product and quotient rounds once to
// float, and the norm is formed in double.
#if GELVORA_STEP_SSE2
float CNode::Propagate(float timeIncrement) {
    if (m_fixed) {
        return 0.0f;
    }
    // Three-element vectors keep their elements inline, so four floats can be
    // loaded and stored; the fourth lane is the unused slot, cleared on load.
    static_assert(CVector::kInlineCapacity >= 4);
    const __m128 xyz = _mm_castsi128_ps(_mm_setr_epi32(-1, -1, -1, 0));
    const auto load = [xyz](const CVector& v) { return _mm_and_ps(_mm_loadu_ps(v.Data()), xyz); };

    __m128 force = load(m_externalForce);
    const std::size_t springCount = m_springs.size();
    CSpring* const* springs = m_springs.data();
    const float* signs = m_springSigns.data();
    for (std::size_t s = 0; s < springCount; ++s) {
        force = _mm_add_ps(force, _mm_mul_ps(load(springs[s]->m_force), _mm_set1_ps(signs[s])));
    }

    // ((f0^2 + f1^2) + f2^2) in double, as the vector norm sums it.
    const __m128d low = _mm_cvtps_pd(force);
    const __m128d lowSquares = _mm_mul_pd(low, low);
    const __m128d high = _mm_cvtps_pd(_mm_movehl_ps(force, force));
    const __m128d sum = _mm_add_sd(_mm_add_sd(lowSquares, _mm_unpackhi_pd(lowSquares, lowSquares)),
                                   _mm_mul_sd(high, high));
    const float magnitude = static_cast<float>(std::sqrt(_mm_cvtsd_f64(sum)));
    const float change = magnitude - m_lastForceMagnitude;
    m_lastForceMagnitude = magnitude;

    const bool massUsable = m_mass > 0.0f && std::isfinite(m_mass);
    const __m128 acceleration =
        massUsable ? _mm_div_ps(force, _mm_set1_ps(m_mass)) : _mm_setzero_ps();
    const __m128 h = _mm_set1_ps(timeIncrement);
    // The position moves with the velocity from before this update.
    const __m128 position = _mm_add_ps(load(m_savedPosition), _mm_mul_ps(load(m_velocity), h));
    const __m128 velocity = _mm_add_ps(load(m_savedVelocity), _mm_mul_ps(acceleration, h));
    _mm_storeu_ps(m_totalForce.Data(), force);
    _mm_storeu_ps(m_acceleration.Data(), acceleration);
    _mm_storeu_ps(m_position.Data(), position);
    _mm_storeu_ps(m_velocity.Data(), velocity);
    return change;
}
#else
float CNode::Propagate(float timeIncrement) {
    if (m_fixed) {
        return 0.0f;
    }
    float force[3] = {m_externalForce[0], m_externalForce[1], m_externalForce[2]};
    const std::size_t springCount = m_springs.size();
    for (std::size_t s = 0; s < springCount; ++s) {
        const float* springForce = m_springs[s]->m_force.Data();
        const float sign = m_springSigns[s];
        for (int i = 0; i < 3; ++i) {
            force[i] = force[i] + springForce[i] * sign;
        }
    }
    const double f0 = force[0];
    const double f1 = force[1];
    const double f2 = force[2];
    const float magnitude = static_cast<float>(std::sqrt(f0 * f0 + f1 * f1 + f2 * f2));
    const float change = magnitude - m_lastForceMagnitude;
    m_lastForceMagnitude = magnitude;

    const bool massUsable = m_mass > 0.0f && std::isfinite(m_mass);
    float* total = m_totalForce.Data();
    float* acceleration = m_acceleration.Data();
    float* position = m_position.Data();
    float* velocity = m_velocity.Data();
    const float* savedPosition = m_savedPosition.Data();
    const float* savedVelocity = m_savedVelocity.Data();
    for (int i = 0; i < 3; ++i) {
        total[i] = force[i];
        acceleration[i] = massUsable ? force[i] / m_mass : 0.0f;
        // The position moves with the velocity from before this update.
        position[i] = savedPosition[i] + velocity[i] * timeIncrement;
        velocity[i] = savedVelocity[i] + acceleration[i] * timeIncrement;
    }
    return change;
}
#endif
