#pragma once

#include "Node.h"
#include "Spring.h"
#include "step/SpringRule.h"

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
    float w[3];
    for (int i = 0; i < 3; ++i) {
        d[i] = x1[i] * f[0] - x2[i] * f[1];
        w[i] = v1[i] * f[2] - v2[i] * f[3];
    }
    spring.m_forceMagnitude = step::ApplySpringLaw(
        d, w, spring.m_restLength, spring.m_springConstant, spring.m_damping, force);
}
