#include "Spring.h"

#include "Node.h"
#include "SpringLaw.h"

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

void CSpring::ComputeForce() {
    EvaluateSpringLaw(*this);
}
