#pragma once

#include "ContactSettings.h"
#include "NodeGrid.h"
#include "network/BodyTable.h"
#include "network/surface/BodySurface.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

class CMesh;
namespace step {
class ThreadPool;
}

namespace contact {

// One constraint of a pass: node `node` kept at least `gap` along `normal`
// (unit, pointing from the collider towards the node) from the point
// sum_i weights[i] * x(corners[i]) of a surface triangle, or, with corners
// all -1, above the floor:
//     C = normal . (x(node) - sum_i weights[i] x(corners[i])) - gap >= 0
// `depth` is how far the pass pushed the two apart along the normal.
struct Contact {
    std::int32_t node = -1;
    std::array<std::int32_t, 3> corners{-1, -1, -1};
    std::array<double, 3> weights{};
    std::array<double, 3> normal{};
    double gap = 0.0;
    double depth = 0.0;
    bool slowed = false; // its approach speed was taken away

    bool OnFloor() const { return corners[0] < 0; }
};

// What the stage did in one pass.
struct ContactReport {
    std::int32_t faceContacts = 0;  // node-triangle and edge-edge pairs that pushed
    std::int32_t floorContacts = 0; // nodes the floor held
};

// The contact stage of a world with contact, after the integrator. Response:
// the nodes are projected out of the other surfaces (and out of their own,
// skipping the triangles that share the node) and above the floor, then the
// approach speed along each contact's normal is taken away (for every contact
// found, also one still within its search zone: one at rest keeps none) and
// the tangential motion, in position and in velocity, is held or slowed by
// Coulomb friction.
// No stiffness enters, so every integrator keeps its stability limit, and
// the stage only ever takes speed away.
//
// Steps: the broad phase hashes the surface nodes by the boxes they swept in
// the pass (NodeGrid) and asks it with each triangle's swept box; the narrow
// phase keeps a node that was on one side of a triangle at the pass's start
// and is now within the gap of it or past it. Both run on the mesh's threads
// over fixed ranges of triangles and nodes, their results joined in index
// order; the projection, the friction and the velocities are then solved
// over the contacts in that order, so every thread count gives the same bits.
class ContactStage {
public:
    // Notes where every node starts the pass.
    void BeginPass(const CMesh& mesh, step::ThreadPool* pool);
    // The stage itself, with the floor at `floorHeight` (none: no floor),
    // after a step of `increment` seconds.
    ContactReport Resolve(CMesh& mesh, const BodyTable& bodies, const ContactSettings& settings,
                          std::optional<float> floorHeight, double increment,
                          step::ThreadPool* pool);

    // The contacts of the last pass that pushed or stopped, in the order solved.
    std::span<const Contact> Contacts() const { return m_touching; }

private:
    void CollectSurface(CMesh& mesh, const BodyTable& bodies);
    void MeasureSides(const CMesh& mesh, const SurfaceFaces& faces,
                      const std::vector<std::int32_t>& all);
    void FindFaceContacts(step::ThreadPool* pool);
    void FindFloorContacts(float floorHeight, step::ThreadPool* pool);
    void Project();
    void Slow(double friction);
    void KeepAboveFloor(float floorHeight);
    void WriteBack(CMesh& mesh) const;

    // The surface as last collected (its version), and what follows from it.
    std::uint64_t m_surfaceVersion = 0;
    bool m_haveSurface = false;
    std::vector<std::int32_t> m_triangles;    // three corners each, triangles with area
    std::vector<std::int32_t> m_surfaceNodes; // ascending
    std::vector<float> m_triangleSide;        // per triangle, model units (MeasureSides)
    std::vector<float> m_nodeSide;            // per node: its triangles' mean; infinity inside
    double m_meanSide = 0.0;                  // of the triangles that move: the hash's cells
    double m_thickness = 0.0;                 // the gap as a fraction of the sides
    double m_increment = 0.0;                 // s, of the pass

    // The pass's nodes: where they started and are now, velocity, inverse mass.
    std::vector<std::array<float, 3>> m_start;
    std::vector<std::array<float, 3>> m_position;
    std::vector<std::array<float, 3>> m_velocity;
    std::vector<float> m_inverseMass; // 0: fixed, or a mass that does not accelerate

    NodeGrid m_moving; // surface nodes that move
    NodeGrid m_fixed;  // surface nodes that do not
    std::vector<std::int32_t> m_gridNodes;
    std::vector<Box> m_gridBoxes;
    std::vector<std::vector<Contact>> m_found; // per thread
    std::vector<Contact> m_contacts;           // this pass's, faces then floor
    std::vector<Contact> m_touching;
};

} // namespace contact
