#include "Spring.h"

#include "Node.h"
#include "step/SpringRule.h"
#include "storage/MeshStorage.h"

#include <stdexcept>

// A spring is one address for its record (its force view and its scalars)
// and its two ends: three addresses.
static_assert(sizeof(CSpring) == 3 * sizeof(void*), "a spring holds views of its record");
static_assert(sizeof(CSpring) <= MeshStorage::kSpringObjectBytes &&
                  alignof(CSpring) <= alignof(std::max_align_t),
              "a spring object fits the room its storage keeps beside each record");

const CVector CSpring::m_endFactors = [] {
    CVector factors;
    factors.SetSize(4);
    factors.Fill(1.0f);
    return factors;
}();

std::int32_t CSpring::Admit(CNode* first, CNode* second) {
    // The record goes to the first end's storage: the time step of a mesh
    // sees only its own storage, so both ends must be in it.
    if (first->Storage() != second->Storage() && !(first->IsOnItsOwn() && second->IsOnItsOwn())) {
        throw std::invalid_argument("CSpring: the two ends belong to different meshes");
    }
    return first->Storage()->AllocateSpring();
}

CSpring::CSpring(CNode* first, CNode* second, float springConstant, float damping, float preTension)
    : CSpring(Admit(first, second), first, second, springConstant, damping, preTension) {}

CSpring::CSpring(std::int32_t slot, CNode* first, CNode* second, float springConstant,
                 float damping, float preTension) noexcept
    : m_force(first->Storage()->Force(slot).force), m_node1(first), m_node2(second) {
    m_damping = damping;
    m_springConstant = springConstant;
    m_preTension = preTension;
    m_forceMagnitude = 0.0f;
    const double distance = (first->m_position - second->m_position).Norm();
    m_restLength = static_cast<float>(distance * (1.0 - double(preTension)));
    m_force.Fill(0.0f);
}

MeshStorage* CSpring::Storage() const {
    return m_node1->Storage();
}

std::int32_t CSpring::Slot() const {
    return Storage()->SlotOf(m_restLength.Record());
}

CSpring::~CSpring() {
    Storage()->ReleaseSpring(Slot());
}

// Runs the destructor but frees no memory, because the object lies in room that belongs to the
// storage.
void CSpring::Destroy(CSpring* spring) noexcept {
    spring->~CSpring();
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
    SpringForce* record = m_restLength.Record();
    step::EvaluateSpring(m_node1->Motion(), m_node2->Motion(), *record,
                         *MeshStorage::ParametersOf(record));
}
