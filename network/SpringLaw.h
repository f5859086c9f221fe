#pragma once

#include "Node.h"
#include "Spring.h"

#include <cmath>

// The spring law on the spring's own fields, end factors included.
//
// Each line mirrors one vector operation of the law and rounds to float where
// that operation stores its element, so the result is the same bit for bit as
// the law written with CVector operators (float +, -, *, / of two floats round
// exactly like the double evaluation followed by one rounding).
inline void EvaluateSpringLaw(CSpring& spring) {
    const float* x1 = spring.m_node1->m_position.Data();
    const float* x2 = spring.m_node2->m_position.Data();
    const float* v1 = spring.m_node1->m_velocity.Data();
    const float* v2 = spring.m_node2->m_velocity.Data();
    const float* f = spring.m_endFactors.Data();
    float* force = spring.m_force.Data();

    float d[3];
    for (int i = 0; i < 3; ++i) {
        d[i] = x1[i] * f[0] - x2[i] * f[1];
    }
    const double d0 = d[0];
    const double d1 = d[1];
    const double d2 = d[2];
    const float length = static_cast<float>(std::sqrt(d0 * d0 + d1 * d1 + d2 * d2));
    const float magnitude = static_cast<float>((double(spring.m_restLength) - double(length)) *
                                               double(spring.m_springConstant));
    spring.m_forceMagnitude = magnitude;

    // Ends at one point give no direction: such a spring exerts no force.
    if (length == 0.0f) {
        force[0] = force[1] = force[2] = 0.0f;
        return;
    }
    const float damping = spring.m_damping;
    for (int i = 0; i < 3; ++i) {
        const float u = d[i] / length;
        float w = v1[i] * f[2] - v2[i] * f[3];
        w = (w * u) * u;
        force[i] = u * magnitude - w * damping;
    }
}
