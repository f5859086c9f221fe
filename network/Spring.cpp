#include "Spring.h"

#include "Node.h"
#include "SpringLaw.h"
#include "storage/MeshStorage.h"

CSpring::Placement CSpring::Place(CNode* first, CNode* second) {
    MeshStorage* storage = first->Storage() != nullptr ? first->Storage() : second->Storage();
    if (storage != nullptr) {
        return {storage, storage->AllocateSpring()};
    }
    return {new SpringSlot{}, -1};
}

SpringSlot& CSpring::Record() const {
    return m_slot >= 0 ? static_cast<MeshStorage*>(m_record)->Spring(m_slot)
                       : *static_cast<SpringSlot*>(m_record);
}

CSpring::CSpring(CNode* first, CNode* second, float springConstant, float damping, float preTension)
    : CSpring(Place(first, second), first, second, springConstant, damping, preTension) {}

CSpring::CSpring(Placement placement, CNode* first, CNode* second, float springConstant,
                 float damping, float preTension)
    : m_record(placement.record), m_slot(placement.slot), m_restLength(Record().restLength),
      m_damping(Record().damping), m_springConstant(Record().springConstant),
      m_preTension(Record().preTension), m_forceMagnitude(Record().force[3]), m_node1(first),
      m_node2(second) {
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
    if (MeshStorage* storage = Storage()) {
        storage->TopologyChanged();
    }
}

CSpring::~CSpring() {
    if (MeshStorage* storage = Storage()) {
        storage->ReleaseSpring(m_slot);
        storage->TopologyChanged();
    } else {
        delete static_cast<SpringSlot*>(m_record);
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
