#pragma once

#include "numerics/Vector.h"
#include "numerics/VectorView.h"
#include "storage/MeshStorage.h"

#include <cstdint>

class CNode;

// A float of a spring's parameter half, read and written like a plain float
// field. All the field views hold just the address of the record's force
// half (as the force view does: a float pointer), so that a spring's force
// view and its five such fields share one pointer (see CSpring); the
// parameter half lies a fixed distance from it.
template <float SpringParameters::*member> struct SpringField {
    explicit SpringField(SpringForce* record) : m_record(record->force) {}
    operator float() const { return MeshStorage::ParametersOf(Record())->*member; }
    SpringField& operator=(float value) {
        MeshStorage::ParametersOf(Record())->*member = value;
        return *this;
    }
    SpringField& operator=(const SpringField& other) {
        if (this != &other) {
            *this = float(other);
        }
        return *this;
    }
    // The record whose force half begins at m_record.
    SpringForce* Record() const { return reinterpret_cast<SpringForce*>(m_record); }

    float* m_record;
};

// The force magnitude, element 3 of the record's force half.
struct SpringMagnitudeField {
    explicit SpringMagnitudeField(SpringForce* record) : m_record(record->force) {}
    operator float() const { return m_record[3]; }
    SpringMagnitudeField& operator=(float value) {
        m_record[3] = value;
        return *this;
    }
    SpringMagnitudeField& operator=(const SpringMagnitudeField& other) {
        if (this != &other) {
            *this = float(other);
        }
        return *this;
    }

    float* m_record;
};

// A damped spring between two different nodes of one storage (two nodes of a
// mesh, or two nodes made on their own). Owned jointly by its two end nodes:
// whichever end is destroyed first deletes it (CNode::DetachSprings).
//
// The spring's state is a record in its first end's storage; its fields are
// views of that record. A spring made by ConnectTo lives beside its record in
// the storage; one made on its own (by the constructor) lives where its maker
// puts it, keeps its record until destroyed, is listed nowhere and must not
// outlive its first end.
class CSpring {
public:
    // Rest length = |a.position - b.position| * (1 - preTension), in double,
    // stored as float. Throws std::bad_alloc when the storage has no room.
    CSpring(CNode* first, CNode* second, float springConstant, float damping, float preTension);
    CSpring(const CSpring&) = delete;
    CSpring& operator=(const CSpring&) = delete;
    ~CSpring();

    // The spring law: F = k (L0 - L) u - c (dv o u o u) on the first end, with
    // o the element-wise product, u the unit vector from the second end to the
    // first and dv = v1 - v2. The damping term is element-wise by design.
    void ComputeForce();
    // m_node2 for m_node1, m_node1 for m_node2, null for any other node.
    CNode* OtherEnd(const CNode* node) const;

    // The storage of the spring's record (its first end's) and the record's slot there.
    MeshStorage* Storage() const;
    std::int32_t Slot() const;

    // One record pointer for the force view and the five scalar fields: the
    // union's members all begin with it (a common initial sequence: a float
    // pointer to the force half), so any of them reads it.
    union {
        CVectorView
            m_force; // force on the first end from the last evaluation; the second gets -m_force
        SpringField<&SpringParameters::restLength> m_restLength;
        SpringField<&SpringParameters::damping> m_damping;
        SpringField<&SpringParameters::springConstant> m_springConstant;
        SpringField<&SpringParameters::preTension> m_preTension; // read only at creation
        SpringMagnitudeField m_forceMagnitude; // k * (L0 - L) of the last evaluation
    };
    // Four factors, all 1.0 (x1, x2, v1, v2), the same for every spring: read only.
    static const CVector m_endFactors;
    CNode* const m_node1;
    CNode* const m_node2;

private:
    friend class CNode;
    friend class CMesh;
    // A slot in the first end's storage for a spring between `first` and
    // `second`; throws std::invalid_argument for ends of two meshes.
    static std::int32_t Admit(CNode* first, CNode* second);
    CSpring(std::int32_t slot, CNode* first, CNode* second, float springConstant, float damping,
            float preTension) noexcept;
    // Ends a spring that ConnectTo made in its storage.
    static void Destroy(CSpring* spring) noexcept;
};
