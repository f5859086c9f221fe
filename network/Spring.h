#pragma once

#include "numerics/Vector.h"

#include <cstdint>

class CNode;
class MeshStorage;
struct SpringSlot;

// A damped spring between two different nodes. Owned jointly by its two end
// nodes: whichever end is destroyed first deletes it (CNode::DetachSprings).
//
// A spring between nodes of a mesh keeps its state in a record of the mesh's
// storage (the first end's, else the second end's); its fields are views of
// that record. A spring between nodes made on their own has a record of its own.
class CSpring {
    // Where the record is: slot m_slot of the mesh storage at m_record, or,
    // with m_slot -1, a record of the spring's own at m_record.
    struct Placement {
        void* record;
        std::int32_t slot;
    };
    static Placement Place(CNode* first, CNode* second);
    CSpring(Placement placement, CNode* first, CNode* second, float springConstant, float damping,
            float preTension);
    SpringSlot& Record() const;

    void* m_record;
    std::int32_t m_slot;

public:
    // Rest length = |a.position - b.position| * (1 - preTension), in double, stored as float.
    CSpring(CNode* first, CNode* second, float springConstant, float damping, float preTension);
    CSpring(const CSpring&) = delete;
    CSpring& operator=(const CSpring&) = delete;
    virtual ~CSpring();

    // The spring law: F = k (L0 - L) u - c (dv o u o u) on the first end, with
    // o the element-wise product, u the unit vector from the second end to the
    // first and dv = v1 - v2. The damping term is element-wise by design.
    void ComputeForce();
    // m_node2 for m_node1, m_node1 for m_node2, null for any other node.
    CNode* OtherEnd(const CNode* node) const;

    MeshStorage* Storage() const {
        return m_slot >= 0 ? static_cast<MeshStorage*>(m_record) : nullptr;
    }
    std::int32_t Slot() const { return m_slot; }

    float& m_restLength;
    CVector m_endFactors; // four factors, all 1.0: x1, x2, v1, v2
    float& m_damping;
    float& m_springConstant;
    float& m_preTension;     // read only at creation
    float& m_forceMagnitude; // k * (L0 - L) of the last evaluation
    CVector m_force; // force on the first end from the last evaluation; the second gets -m_force
    CNode* m_node1;
    CNode* m_node2;

private:
    friend class CNode;
    friend class CMesh;
    bool m_detaching = false;           // CNode::DetachSprings: being deleted
    std::uint32_t m_releaseEntries = 0; // CMesh release: list entries still naming it
};
