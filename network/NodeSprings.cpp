// The members of CNode that reach its springs: joining, detaching, and the
// node update that sums their forces. A spring reads the state of its ends
// (Node.cpp); this file uses both, so the node's state knows no spring.

#include "Node.h"
#include "Spring.h"
#include "step/NodeRule.h"
#include "storage/MeshStorage.h"

#include <algorithm>
#include <new>

namespace {
// Room for one more entry, growing geometrically as push_back would.
void MakeRoomForOne(std::vector<CSpring*>& list) {
    if (list.size() == list.capacity()) {
        list.reserve(std::max<std::size_t>(4, 2 * list.capacity()));
    }
}
} // namespace

CNode::~CNode() {
    DetachSprings();
}

void CNode::ConnectTo(CNode& other, float springConstant, float damping, float preTension) {
    // A spring needs two different ends: it would have no direction and would
    // be listed twice in one node's list.
    if (&other == this) {
        return;
    }
    // Room in both lists first: once the spring exists, nothing can fail.
    MakeRoomForOne(m_springs.m_springs);
    MakeRoomForOne(other.m_springs.m_springs);
    const std::int32_t slot = CSpring::Admit(this, &other);
    auto* spring = new (m_storage->SpringObject(slot))
        CSpring(slot, this, &other, springConstant, damping, preTension);
    m_springs.m_springs.push_back(spring);
    other.m_springs.m_springs.push_back(spring);
    m_storage->TopologyChanged();
    other.m_storage->TopologyChanged();
}

// Linear in the springs of this node and of its distinct neighbours: the
// springs are marked first, then each other end's list is cleaned once,
// however many springs it shares with this node.
void CNode::DetachSprings() noexcept {
    std::vector<CSpring*>& springs = m_springs.m_springs;
    if (springs.empty()) {
        return;
    }
    for (CSpring* spring : springs) {
        CNode* other = spring->OtherEnd(this);
        if (other->m_detachMark) {
            continue;
        }
        other->m_detachMark = true;
        // The other end's springs that end here are exactly those of this
        // node's list that join the two (no spring joins a node to itself).
        std::vector<CSpring*>& list = other->m_springs.m_springs;
        std::erase_if(
            list, [this](const CSpring* s) { return s->m_node1 == this || s->m_node2 == this; });
        other->m_springCursor = std::min(other->m_springCursor, list.size());
        other->m_storage->TopologyChanged();
    }
    for (CSpring* spring : springs) {
        spring->OtherEnd(this)->m_detachMark = false;
    }
    for (CSpring* spring : springs) {
        CSpring::Destroy(spring);
    }
    springs.clear();
    m_springCursor = 0;
    m_storage->TopologyChanged();
}

float CNode::Propagate(float timeIncrement) {
    const auto i = static_cast<std::size_t>(m_index);
    MeshStorage& s = *m_storage;
    const step::NodeState state{
        s.motion[i],       s.saved[i], s.externalForce[i],      s.totalForce[i],
        s.acceleration[i], s.mass[i],  s.lastForceMagnitude[i], s.fixed[i]};
    return step::UpdateNode(state, timeIncrement, [this](__m128 force) {
        for (const CSpring* spring : m_springs) {
            force = step::AddSignedForce(force, spring->m_force.Data(),
                                         _mm_set1_ps(spring->m_node1 == this ? 1.0f : -1.0f));
        }
        return force;
    });
}

float CNode::SaveAndPropagate(float timeIncrement) {
    // Equal lengths: assignment copies in place.
    m_savedPosition = m_position;
    m_savedVelocity = m_velocity;
    return Propagate(timeIncrement);
}

std::size_t SpringSignList::size() const {
    return m_node->m_springs.size();
}

float SpringSignList::operator[](std::size_t i) const {
    return m_node->m_springs[i]->m_node1 == m_node ? 1.0f : -1.0f;
}
