#include "Node.h"

#include "Spring.h"

#include <algorithm>

namespace {
void MakeZero3(CVector& v) {
    v.SetSize(3);
    v.Fill(0.0f);
}
} // namespace

CNode::CNode() {
    for (CVector* v : {&m_externalForce, &m_totalForce, &m_savedPosition, &m_savedVelocity,
                       &m_position, &m_velocity, &m_acceleration}) {
        MakeZero3(*v);
    }
}

CNode::~CNode() {
    DetachSprings();
}

void CNode::ConnectTo(CNode& other, float springConstant, float damping, float preTension) {
    // A spring needs two different ends: it would have no direction and would
    // be listed twice in one node's list.
    if (&other == this) {
        return;
    }
    auto* spring = new CSpring(this, &other, springConstant, damping, preTension);
    m_springs.push_back(spring);
    other.m_springs.push_back(spring);
    m_springSigns.push_back(1.0f);
    other.m_springSigns.push_back(-1.0f);
}

CSpring* CNode::CurrentSpring() const {
    return m_springCursor < m_springs.size() ? m_springs[m_springCursor] : nullptr;
}

void CNode::DetachSprings() {
    for (CSpring* spring : m_springs) {
        CNode* other = spring->OtherEnd(this);
        if (other != nullptr && other != this) {
            // Remove every entry of the spring from the other end, keeping its
            // sign list in step so that the other node stays usable.
            std::size_t kept = 0;
            for (std::size_t i = 0; i < other->m_springs.size(); ++i) {
                if (other->m_springs[i] != spring) {
                    other->m_springs[kept] = other->m_springs[i];
                    other->m_springSigns[kept] = other->m_springSigns[i];
                    ++kept;
                }
            }
            other->m_springs.resize(kept);
            other->m_springSigns.resize(kept);
            other->m_springCursor = std::min(other->m_springCursor, kept);
        }
        delete spring;
    }
    m_springs.clear();
    m_springSigns.clear();
    m_springCursor = 0;
}

float CNode::SaveAndPropagate(float timeIncrement) {
    // Equal lengths: assignment copies in place.
    m_savedPosition = m_position;
    m_savedVelocity = m_velocity;
    return Propagate(timeIncrement);
}
