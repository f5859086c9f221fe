#pragma once

#include "numerics/Vector.h"

#include <cstddef>
#include <vector>

class CSpring;

// A mass point of the network. Model units throughout; single-precision state.
// Nodes are owned by their mesh's node array and destroyed only with it.
class CNode {
public:
    CNode();
    CNode(const CNode&) = delete;
    CNode& operator=(const CNode&) = delete;
    virtual ~CNode();  // DetachSprings

    // Joins this node (first end, sign +1) and `other` (second end, sign -1) with a new spring.
    void ConnectTo(CNode& other, float springConstant, float damping, float preTension);
    // The spring at m_springCursor, or null at the end of m_springs.
    CSpring* CurrentSpring() const;
    // Deletes every attached spring and removes it from the other end's list.
    void DetachSprings();

    // Node update from the saved state; returns the signed change of the force magnitude.
    float Propagate(float timeIncrement);
    // Saves position and velocity, then Propagate.
    float SaveAndPropagate(float timeIncrement);

    CVector m_externalForce;  // drawn green
    float m_lastForceMagnitude = 0.0f;
    std::vector<CSpring*> m_springs;  // attachment order; each spring listed once per end
    std::vector<float> m_springSigns;  // +1 first end, -1 second end; in step with m_springs
    std::size_t m_springCursor = 0;  // index into m_springs of the walks (lattice, pass, drawing)
    CVector m_totalForce;  // drawn red
    CVector m_savedPosition;
    CVector m_savedVelocity;
    bool m_fixed = false;  // never moved by the time step
    bool m_visited = false;  // spring pass and drawing flag; see CMesh::ComputeSpringForces
    float m_mass = 1.0f;
    CVector m_position;
    CVector m_velocity;
    CVector m_acceleration;
};
