#pragma once

#include "numerics/Vector.h"

#include <cstdint>

class CNode;

// A damped spring between two different nodes. Owned jointly by its two end
// nodes: whichever end is destroyed first deletes it (CNode::DetachSprings).
class CSpring {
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

    float m_restLength;
    CVector m_endFactors;  // four factors, all 1.0: x1, x2, v1, v2
    float m_damping;
    float m_springConstant;
    float m_preTension;  // read only at creation
    float m_forceMagnitude = 0.0f;  // k * (L0 - L) of the last evaluation
    CVector m_force;  // force on the first end from the last evaluation; the second gets -m_force
    CNode* m_node1;
    CNode* m_node2;
    // Number of the spring pass that last evaluated this spring (0: none), so a
    // pass that reaches the spring again from its other end reuses the force.
    std::uint64_t m_evaluatedInPass = 0;
};
