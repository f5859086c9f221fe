#include "Spring.h"

#include "Node.h"

#include <cmath>

CSpring::CSpring(CNode* first, CNode* second, float springConstant, float damping, float preTension)
    : m_damping(damping), m_springConstant(springConstant), m_preTension(preTension),
      m_node1(first), m_node2(second) {
    const double distance = (first->m_position - second->m_position).Norm();
    m_restLength = static_cast<float>(distance * (1.0 - double(preTension)));
    m_endFactors.SetSize(4);
    m_endFactors.Fill(1.0f);
    m_force.SetSize(3);
    m_force.Fill(0.0f);
}

CSpring::~CSpring() = default;

CNode* CSpring::OtherEnd(const CNode* node) const {
    if (node == m_node1) {
        return m_node2;
    }
    if (node == m_node2) {
        return m_node1;
    }
    return nullptr;
}

// Each line mirrors one vector operation of the law and rounds to float where
// that operation stores its element, so the result is the same bit for bit as
// the law written with CVector operators (float +, -, *, / of two floats round
// exactly like the double evaluation followed by one rounding).
void CSpring::ComputeForce() {
    const float* x1 = m_node1->m_position.Data();
    const float* x2 = m_node2->m_position.Data();
    const float* v1 = m_node1->m_velocity.Data();
    const float* v2 = m_node2->m_velocity.Data();
    const float* f = m_endFactors.Data();
    float* force = m_force.Data();

    float d[3];
    for (int i = 0; i < 3; ++i) {
        d[i] = x1[i] * f[0] - x2[i] * f[1];
    }
    const double d0 = d[0];
    const double d1 = d[1];
    const double d2 = d[2];
    const float length = static_cast<float>(std::sqrt(d0 * d0 + d1 * d1 + d2 * d2));
    m_forceMagnitude =
        static_cast<float>((double(m_restLength) - double(length)) * double(m_springConstant));

    // Ends at one point give no direction: such a spring exerts no force.
    if (length == 0.0f) {
        force[0] = force[1] = force[2] = 0.0f;
        return;
    }
    for (int i = 0; i < 3; ++i) {
        const float u = d[i] / length;
        float w = v1[i] * f[2] - v2[i] * f[3];
        w = (w * u) * u;
        force[i] = u * m_forceMagnitude - w * m_damping;
    }
}
