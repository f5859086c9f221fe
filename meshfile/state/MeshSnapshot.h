#pragma once

#include "network/surface/LatticeFaces.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

class CMesh;
struct OrderedSpring;
namespace fem {
class ElasticElements;
}

// Everything of a mesh that a time step reads or the drawing shows, as plain
// values: what a state file holds of the mesh, and what a body is put back
// to. Building a mesh from a snapshot gives one that steps on bit for bit as
// the mesh it was taken from.
struct NodeSnapshot {
    float position[3];
    float velocity[3];
    float savedPosition[3];
    float savedVelocity[3];
    float externalForce[3];
    float totalForce[3];
    float acceleration[3];
    float lastForceMagnitude;
    float mass;
    bool fixed;
    bool visited; // left by the last spring pass; the next pass depends on it
};

struct SpringSnapshot {
    std::int32_t first; // node indices: first end (sign +1), second end (sign -1)
    std::int32_t second;
    float restLength;
    float springConstant;
    float damping;
    float preTension;
    float forceMagnitude;
    float force[3]; // on the first end
};

struct MeshSnapshot {
    std::vector<NodeSnapshot> nodes;
    // In an order in which joining them one by one rebuilds every node's
    // spring list as it was (see SpringCreationOrder).
    std::vector<SpringSnapshot> springs;
    std::vector<std::int32_t> quadCorners; // four node indices per surface quad
    // Three node indices per surface triangle (CMesh::m_surfaceTriangles).
    std::vector<std::int32_t> surfaceTriangles;
    // For a body with surface triangles, the sides its faces had when its
    // surface was first noted (CBodySurface::FirstSides): what a cut since
    // took away. Empty: noted afresh on the built mesh.
    std::vector<std::uint8_t> surfaceFirstSides;
    // The lattices among a world's bodies (CMesh::m_latticeBodies).
    std::vector<LatticeBody> latticeBodies;
    // The elastic bodies' elements with their rest shapes and last
    // rotations (CMesh::Elastic); null when every body is springs.
    std::shared_ptr<const fem::ElasticElements> elastic;
    bool isLattice = false;
    std::int32_t sizeX = 0; // lattice sizes
    std::int32_t sizeY = 0;
    std::int32_t sizeZ = 0;
};

MeshSnapshot TakeSnapshot(const CMesh& mesh);
// The same with the springs in `order`, which is OrderedSprings(mesh)
// (kept from an earlier call while the mesh's spring lists stayed as they were).
MeshSnapshot TakeSnapshot(const CMesh& mesh, std::span<const OrderedSpring> order);

// A new mesh with the snapshot's nodes, springs, lists, lattice data and
// quads and surface triangles; no texture is loaded. The snapshot must be valid: spring ends and
// quad corners name its nodes, no spring joins a node to itself.
std::unique_ptr<CMesh> BuildMesh(const MeshSnapshot& snapshot);
