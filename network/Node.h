#pragma once

#include "numerics/Vector.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class CSpring;
class MeshStorage;

// A mass point of the network. Model units throughout; single-precision state.
// Nodes are owned by their mesh's node array and destroyed only with it.
//
// A node of a mesh keeps its state in the mesh's flat storage (MeshStorage):
// its fields are views of it and read and write like plain fields. A node
// made on its own keeps its state in itself.
class CNode {
    // The scalar state of a node that has no mesh storage.
    struct OwnState {
        float lastForceMagnitude = 0.0f;
        std::size_t springCursor = 0;
        bool fixed = false;
        bool visited = false;
        float mass = 1.0f;
    };
    OwnState m_own;
    MeshStorage* m_storage = nullptr; // null: the state is m_own and the node's vectors
    std::int32_t m_index = -1;        // index in m_storage

public:
    CNode();
    // Node `index` of a mesh, with its state in `storage` (set to the defaults).
    CNode(MeshStorage& storage, std::int32_t index);
    CNode(const CNode&) = delete;
    CNode& operator=(const CNode&) = delete;
    virtual ~CNode(); // DetachSprings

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

    MeshStorage* Storage() const { return m_storage; }
    // Tells the storage (if any) that the node's spring list changed.
    void SpringsChanged();

    CVector m_externalForce; // drawn green
    float& m_lastForceMagnitude;
    std::vector<CSpring*> m_springs;  // attachment order; each spring listed once per end
    std::vector<float> m_springSigns; // +1 first end, -1 second end; in step with m_springs
    std::size_t& m_springCursor;      // index into m_springs of the walks (lattice, pass, drawing)
    CVector m_totalForce;             // drawn red
    CVector m_savedPosition;
    CVector m_savedVelocity;
    bool& m_fixed;   // never moved by the time step
    bool& m_visited; // spring pass and drawing flag; see CMesh::ComputeSpringForces
    float& m_mass;
    CVector m_position;
    CVector m_velocity;
    CVector m_acceleration;

private:
    friend class CSpring;
    bool m_detachMark = false; // DetachSprings: this node's list is being cleaned
};
