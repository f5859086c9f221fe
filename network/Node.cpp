// A node's state: views of its storage. Nothing here reaches a spring; the
// members that do are in NodeSprings.cpp, above CSpring.

#include "Node.h"

#include "storage/MeshStorage.h"

#include <memory>

namespace {
constexpr std::int32_t kOwnIndex = 0; // a node on its own is node 0 of its storage
} // namespace

CNode::CNode() : CNode(std::make_unique<MeshStorage>(1)) {}

// The target constructor binds the views to *own first, and only then does the body take
// ownership. Moving the pointer leaves the storage object where it is, so those views stay valid.
CNode::CNode(std::unique_ptr<MeshStorage> own) : CNode(*own, kOwnIndex) {
    m_ownStorage = std::move(own);
}

// Binds each field to element `index` of the matching storage array, so `index` must exist in all
// of them and the elements must not move while the node lives. m_springSigns only stores this
// node's address here.
CNode::CNode(MeshStorage& storage, std::int32_t index) noexcept
    : m_storage(&storage), m_index(index),
      m_externalForce(storage.externalForce[static_cast<std::size_t>(index)].v),
      m_lastForceMagnitude(storage.lastForceMagnitude[static_cast<std::size_t>(index)]),
      m_springSigns(*this), m_springCursor(storage.springCursor[static_cast<std::size_t>(index)]),
      m_totalForce(storage.totalForce[static_cast<std::size_t>(index)].v),
      m_savedPosition(storage.saved[static_cast<std::size_t>(index)].position),
      m_savedVelocity(storage.saved[static_cast<std::size_t>(index)].velocity),
      m_fixed(storage.fixed[static_cast<std::size_t>(index)]),
      m_visited(storage.visited[static_cast<std::size_t>(index)]),
      m_mass(storage.mass[static_cast<std::size_t>(index)]),
      m_position(storage.motion[static_cast<std::size_t>(index)].position),
      m_velocity(storage.motion[static_cast<std::size_t>(index)].velocity),
      m_acceleration(storage.acceleration[static_cast<std::size_t>(index)].v) {
    // These assignments write through the references, so they reset the storage's own entries for
    // this node.
    m_lastForceMagnitude = 0.0f;
    m_springCursor = 0;
    m_fixed = false;
    m_visited = false;
    m_mass = 1.0f;
    for (CVectorView* vector : {&m_externalForce, &m_totalForce, &m_savedPosition, &m_savedVelocity,
                                &m_position, &m_velocity, &m_acceleration}) {
        vector->Fill(0.0f);
    }
}

NodeMotion& CNode::Motion() const {
    return m_storage->motion[static_cast<std::size_t>(m_index)];
}

// A cursor equal to the list size means the walk has ended: with three springs, 0 to 2 give a
// spring and 3 gives null.
CSpring* CNode::CurrentSpring() const {
    return m_springCursor < m_springs.size() ? m_springs[m_springCursor] : nullptr;
}
