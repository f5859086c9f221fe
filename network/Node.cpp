#include "Node.h"

#include "Spring.h"
#include "storage/MeshStorage.h"

#include <algorithm>

namespace {
void MakeZero3(CVector& v) {
    v.SetSize(3);
    v.Fill(0.0f);
}

// Room for one more element, growing by doubling as push_back does; a failed
// allocation leaves the vector as it was.
template <class T> void MakeRoomForOne(std::vector<T>& list) {
    if (list.size() == list.capacity()) {
        list.reserve(std::max<std::size_t>(1, 2 * list.capacity()));
    }
}
} // namespace

CNode::CNode()
    : m_lastForceMagnitude(m_own.lastForceMagnitude), m_springCursor(m_own.springCursor),
      m_fixed(m_own.fixed), m_visited(m_own.visited), m_mass(m_own.mass) {
    for (CVector* v : {&m_externalForce, &m_totalForce, &m_savedPosition, &m_savedVelocity,
                       &m_position, &m_velocity, &m_acceleration}) {
        MakeZero3(*v);
    }
}

CNode::CNode(MeshStorage& storage, std::int32_t index)
    : m_storage(&storage), m_index(index),
      m_lastForceMagnitude(storage.lastForceMagnitude[static_cast<std::size_t>(index)]),
      m_springCursor(storage.springCursor[static_cast<std::size_t>(index)]),
      m_fixed(storage.fixed[static_cast<std::size_t>(index)]),
      m_visited(storage.visited[static_cast<std::size_t>(index)]),
      m_mass(storage.mass[static_cast<std::size_t>(index)]) {
    const auto i = static_cast<std::size_t>(index);
    const OwnState defaults;
    m_lastForceMagnitude = defaults.lastForceMagnitude;
    m_springCursor = defaults.springCursor;
    m_fixed = defaults.fixed;
    m_visited = defaults.visited;
    m_mass = defaults.mass;
    const std::pair<CVector*, float*> vectors[] = {
        {&m_externalForce, storage.externalForce[i].v},
        {&m_totalForce, storage.totalForce[i].v},
        {&m_savedPosition, storage.saved[i].position},
        {&m_savedVelocity, storage.saved[i].velocity},
        {&m_position, storage.motion[i].position},
        {&m_velocity, storage.motion[i].velocity},
        {&m_acceleration, storage.acceleration[i].v},
    };
    for (const auto& [vector, elements] : vectors) {
        MakeZero3(*vector);
        vector->UseStorage(elements);
    }
}

CNode::~CNode() {
    DetachSprings();
}

void CNode::SpringsChanged() {
    if (m_storage != nullptr) {
        m_storage->TopologyChanged();
    }
}

void CNode::ConnectTo(CNode& other, float springConstant, float damping, float preTension) {
    // A spring needs two different ends: it would have no direction and would
    // be listed twice in one node's list.
    if (&other == this) {
        return;
    }
    // Every allocation comes first: when one fails, the four lists are as they
    // were and no spring is left half-listed.
    MakeRoomForOne(m_springs);
    MakeRoomForOne(other.m_springs);
    MakeRoomForOne(m_springSigns);
    MakeRoomForOne(other.m_springSigns);
    auto* spring = new CSpring(this, &other, springConstant, damping, preTension);
    m_springs.push_back(spring);
    other.m_springs.push_back(spring);
    m_springSigns.push_back(1.0f);
    other.m_springSigns.push_back(-1.0f);
    SpringsChanged();
    other.SpringsChanged();
}

CSpring* CNode::CurrentSpring() const {
    return m_springCursor < m_springs.size() ? m_springs[m_springCursor] : nullptr;
}

// Linear in the springs of this node and of its distinct neighbours: the
// springs are marked first, then each other end's list is cleaned once,
// however many springs it shares with this node.
void CNode::DetachSprings() {
    if (m_springs.empty()) {
        return;
    }
    for (CSpring* spring : m_springs) {
        spring->m_detaching = true;
    }
    for (CSpring* spring : m_springs) {
        CNode* other = spring->OtherEnd(this);
        if (other == nullptr || other == this || other->m_detachMark) {
            continue;
        }
        other->m_detachMark = true;
        // Keep its sign list in step so that the other node stays usable.
        std::size_t kept = 0;
        for (std::size_t i = 0; i < other->m_springs.size(); ++i) {
            if (!other->m_springs[i]->m_detaching) {
                other->m_springs[kept] = other->m_springs[i];
                other->m_springSigns[kept] = other->m_springSigns[i];
                ++kept;
            }
        }
        other->m_springs.resize(kept);
        other->m_springSigns.resize(std::min(kept, other->m_springSigns.size()));
        other->m_springCursor = std::min(other->m_springCursor, kept);
        other->SpringsChanged();
    }
    for (CSpring* spring : m_springs) {
        if (CNode* other = spring->OtherEnd(this)) {
            other->m_detachMark = false;
        }
    }
    for (CSpring* spring : m_springs) {
        delete spring;
    }
    m_springs.clear();
    m_springSigns.clear();
    m_springCursor = 0;
    SpringsChanged();
}

float CNode::SaveAndPropagate(float timeIncrement) {
    // Equal lengths: assignment copies in place.
    m_savedPosition = m_position;
    m_savedVelocity = m_velocity;
    return Propagate(timeIncrement);
}
