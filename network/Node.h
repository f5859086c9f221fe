#pragma once

#include "SpringList.h"
#include "numerics/VectorView.h"

#include <cstddef>
#include <cstdint>
#include <memory>

class CSpring;
class MeshStorage;
struct NodeMotion;

// A mass point of the network. Model units throughout; single-precision state.
// Nodes are owned by their mesh's node array and destroyed only with it.
//
// A node keeps its state in flat storage (MeshStorage): its mesh's, or, for a
// node made on its own, a storage of its own. Its fields are views of it (an
// address each) and read and write like plain fields; the vectors keep their
// three elements (another length throws std::length_error) and the spring
// lists change only through ConnectTo and DetachSprings, so nothing is written
// that the time step does not see. Nothing derives from a node.
class CNode {
public:
    CNode();
    // Node `index` of a mesh, with its state in `storage` (set to the defaults).
    CNode(MeshStorage& storage, std::int32_t index) noexcept;
    CNode(const CNode&) = delete;
    CNode& operator=(const CNode&) = delete;
    ~CNode(); // DetachSprings

    // Joins this node (first end, sign +1) and `other` (second end, sign -1)
    // with a new spring. Joining a node to itself does nothing. Two nodes of
    // different storages are joined only when both are nodes on their own: a
    // spring between two meshes, or between a mesh and a node on its own,
    // throws std::invalid_argument. Throws std::bad_alloc without changing
    // anything when memory runs out.
    void ConnectTo(CNode& other, float springConstant, float damping, float preTension);
    // The spring at m_springCursor, or null at the end of m_springs.
    CSpring* CurrentSpring() const;
    // Deletes every attached spring and removes it from the other end's list.
    void DetachSprings() noexcept;

    // Node update from the saved state; returns the signed change of the force magnitude.
    float Propagate(float timeIncrement);
    // Saves position and velocity, then Propagate.
    float SaveAndPropagate(float timeIncrement);

    MeshStorage* Storage() const { return m_storage; }
    std::int32_t Index() const { return m_index; }
    // True for a node made on its own, with a storage of its own.
    bool IsOnItsOwn() const { return m_ownStorage != nullptr; }

private:
    explicit CNode(std::unique_ptr<MeshStorage> own);
    friend class CSpring;
    friend class CMesh;
    NodeMotion& Motion() const;

    std::unique_ptr<MeshStorage> m_ownStorage; // null for a node of a mesh
    MeshStorage* m_storage;
    std::int32_t m_index;
    bool m_detachMark = false; // DetachSprings: this node's list is being cleaned

public:
    CVectorView m_externalForce; // drawn green
    float& m_lastForceMagnitude;
    SpringList m_springs;         // attachment order; each spring listed once per end
    SpringSignList m_springSigns; // +1 first end, -1 second end; in step with m_springs
    std::size_t& m_springCursor;  // index into m_springs of the walks (lattice, pass, drawing)
    CVectorView m_totalForce;     // drawn red
    CVectorView m_savedPosition;
    CVectorView m_savedVelocity;
    bool& m_fixed;   // never moved by the time step
    bool& m_visited; // spring pass and drawing flag; see CMesh::ComputeSpringForces
    float& m_mass;
    CVectorView m_position;
    CVectorView m_velocity;
    CVectorView m_acceleration;
};

// A node is the address of its storage (and the storage of a node on its own),
// its index and a mark, its spring list (a vector: three addresses), and one
// address per field into the storage: seven vectors, five scalars and the
// signs' node. Its state itself is in the storage.
static_assert(sizeof(CNode) <= 19 * sizeof(void*),
              "a node holds views of its state, not the state");
