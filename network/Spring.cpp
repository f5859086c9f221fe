#include "Spring.h"

#include "Node.h"
#include "SpringLaw.h"
#include "storage/MeshStorage.h"

namespace {
MeshStorage* StorageFor(const CNode* first, const CNode* second) {
    return first->Storage() != nullptr ? first->Storage() : second->Storage();
}
} // namespace

SpringSlot& CSpring::Record() {
    return m_storage != nullptr ? m_storage->Spring(m_slot) : *m_ownSlot;
}

CSpring::CSpring(CNode* first, CNode* second, float springConstant, float damping, float preTension)
    : m_storage(StorageFor(first, second)),
      m_slot(m_storage != nullptr ? m_storage->AllocateSpring() : -1),
      m_ownSlot(m_storage != nullptr ? nullptr : std::make_unique<SpringSlot>()),
      m_restLength(Record().restLength), m_damping(Record().damping),
      m_springConstant(Record().springConstant), m_preTension(Record().preTension),
      m_forceMagnitude(Record().force[3]), m_node1(first), m_node2(second) {
    m_damping = damping;
    m_springConstant = springConstant;
    m_preTension = preTension;
    m_forceMagnitude = 0.0f;
    const double distance = (first->m_position - second->m_position).Norm();
    m_restLength = static_cast<float>(distance * (1.0 - double(preTension)));
    m_endFactors.SetSize(4);
    m_endFactors.Fill(1.0f);
    m_force.SetSize(3);
    m_force.Fill(0.0f);
    m_force.UseStorage(Record().force);
    if (m_storage != nullptr) {
        m_storage->TopologyChanged();
    }
}

CSpring::~CSpring() {
    if (m_storage != nullptr) {
        m_storage->ReleaseSpring(m_slot);
        m_storage->TopologyChanged();
    }
}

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
