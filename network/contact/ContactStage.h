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

// One constraint of a pass between up to four nodes, kept
//     C = normal . sum_i weights[i] x(points[i]) - gap >= 0
// with `normal` unit, pointing from the collider towards the touching side;
// the touching side's weights are positive and sum to one, the collider's
// negative and sum to minus one:
// - a node on a triangle: points {node, a, b, c}, weights {1, -u, -v, -w};
// - an edge on an edge: points {a0, a1, b0, b1}, weights {1 - s, s, t - 1, -t};
// - the floor: points {node, -1, -1, -1}, weights {1, 0, 0, 0}, C = y - height
//   (the height in `gap`).
// `depth` is how far the pass pushed the two apart along the normal.
struct Contact {
    std::array<std::int32_t, 4> points{-1, -1, -1, -1};
    std::array<double, 4> weights{};
    std::array<double, 3> normal{};
    double gap = 0.0;
    double depth = 0.0;
    double reach = 0.0;      // C + gap when found: the separation on the kept side
    bool slowed = false;     // its approach speed was taken away
    bool edgeOnEdge = false; // points are two edges' ends

    bool OnFloor() const { return points[1] < 0; }
};

// What the stage did in one pass.
struct ContactReport {
    std::int32_t faceContacts = 0;  // node-triangle and edge-edge pairs that pushed or stopped
    std::int32_t floorContacts = 0; // nodes the floor held
};

// The contact stage of a world with contact, after the integrator. Response:
// the nodes are projected out of the other surfaces (and out of their own,
// skipping the triangles that share the node) and above the floor, and the
// surfaces' sides are kept apart where they cross between corners (edge
// against edge); the tangential slip over the pass is held by Coulomb friction
// (up to friction times the depth pushed), the contacts projected once more,
// and every node a contact moved leaves with the velocity it moved with over
// the pass: what the contacts took from its motion is gone from its speed (a
// node held in place keeps none, one pushed out does not spring back).
// No stiffness enters, so every integrator keeps its stability limit.
//
// Steps: the broad phase hashes the moving nodes by the boxes they swept in
// the pass (NodeGrid) and asks it with each triangle's swept box; the narrow
// phase keeps a node that was on one side of a triangle at the pass's start
// and is now within the search zone over it, or whose path went through it
// (met where it crossed). A node over several triangles of one body keeps the
// nearest (KeepNearest). Sides are hashed alike and keep the side they were
// on at the start (ContactEdges.cpp). The search runs three times, each after
// projecting what it found, so that a pushed triangle meets what it turned
// onto. The searches run on the mesh's threads over fixed ranges, their
// results joined in index order; the projection and the friction are solved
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
    // The triangles the stage touches with, three node indices each, as last
    // collected: the surface's, a sheet's and a world's undrawn quads'.
    std::span<const std::int32_t> Triangles() const { return m_triangles; }

private:
    void CollectSurface(CMesh& mesh, const BodyTable& bodies);
    void MeasureSides(const CMesh& mesh, const SurfaceFaces& faces,
                      const std::vector<std::int32_t>& all, std::size_t fromFaces);
    void NoteBodies(const BodyTable& bodies);
    void FindFaceContacts(step::ThreadPool* pool);
    void CollectEdges();
    void FindEdgeContacts(step::ThreadPool* pool); // ContactEdges.cpp
    // Leaves out of `found` (node–face contacts) those of a node behind
    // others of the same body by more than a gap.
    void KeepNearest(std::vector<Contact>& found) const;
    // Appends the contacts of `found` (per thread, in order) not already listed.
    void AddNew(const std::vector<std::vector<Contact>>& found);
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
    std::vector<std::array<std::int32_t, 2>> m_edges; // the triangles' sides, once each, ascending
    std::vector<float> m_edgeSide;                    // per edge: its triangles' mean side
    std::vector<std::int32_t> m_nodeBody;             // per node
    double m_meanSide = 0.0;  // of the triangles that move: the hash's cells
    double m_thickness = 0.0; // the gap as a fraction of the sides
    double m_increment = 0.0; // s, of the pass

    // The pass's nodes: where they started and are now, velocity, inverse mass.
    std::vector<std::array<float, 3>> m_start;
    std::vector<std::array<float, 3>> m_position;
    std::vector<std::array<float, 3>> m_velocity;
    std::vector<float> m_inverseMass; // 0: fixed, or a mass that does not accelerate

    NodeGrid m_moving;      // surface nodes that move
    NodeGrid m_fixed;       // surface nodes that do not
    NodeGrid m_movingEdges; // edges with an end that moves, by index into m_edges
    NodeGrid m_fixedEdges;  // edges that do not
    std::vector<std::int32_t> m_gridNodes;
    std::vector<Box> m_gridBoxes;
    std::vector<std::vector<Contact>> m_found; // per thread
    std::vector<Contact> m_contacts;           // this pass's, faces then floor
    std::vector<Contact> m_touching;
};

} // namespace contact
