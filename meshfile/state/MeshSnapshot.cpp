/*
 * Copies a mesh's nodes, springs, surface and elastic data into plain values and builds a new mesh
 * from them. TakeSnapshot reads the springs through the records its order points to; BuildMesh
 * makes the nodes first and then joins them with ConnectTo. The nodes' spring lists are not stored
 * as such, they follow from the order of the snapshot's springs, so that order must survive
 * whatever happens in between. The elastic elements are copied both ways, so a mesh and its
 * snapshot never share them.
 */
#include "MeshSnapshot.h"

#include "SpringOrder.h"
#include "network/Mesh.h"
#include "network/Spring.h"
#include "network/fem/ElasticElements.h"

namespace {

// The arrays are passed by reference to keep their length in the type: only a three-component
// array fits either overload.
void Copy(const CVectorView& from, float (&to)[3]) {
    for (int axis = 0; axis < 3; ++axis) {
        to[axis] = from[axis];
    }
}

void Copy(const float (&from)[3], CVectorView& to) {
    to.Set(from[0], from[1], from[2]);
}

} // namespace

// Works out the spring order anew on each call; a caller that has kept a current order saves that
// by passing it to the other overload.
MeshSnapshot TakeSnapshot(const CMesh& mesh) {
    return TakeSnapshot(mesh, OrderedSprings(mesh));
}

// The records are read during the call and not kept, so the snapshot outlives the mesh and the
// order.
MeshSnapshot TakeSnapshot(const CMesh& mesh, std::span<const OrderedSpring> order) {
    MeshSnapshot snapshot;
    const CNode* nodes = mesh.Nodes();
    snapshot.nodes.resize(static_cast<std::size_t>(mesh.m_nodeCount));
    for (std::size_t n = 0; n < snapshot.nodes.size(); ++n) {
        const CNode& node = nodes[n];
        NodeSnapshot& s = snapshot.nodes[n];
        Copy(node.m_position, s.position);
        Copy(node.m_velocity, s.velocity);
        Copy(node.m_savedPosition, s.savedPosition);
        Copy(node.m_savedVelocity, s.savedVelocity);
        Copy(node.m_externalForce, s.externalForce);
        Copy(node.m_totalForce, s.totalForce);
        Copy(node.m_acceleration, s.acceleration);
        s.lastForceMagnitude = node.m_lastForceMagnitude;
        s.mass = node.m_mass;
        s.fixed = node.m_fixed;
        s.visited = node.m_visited;
    }
    snapshot.springs.reserve(order.size());
    // From the records in their slots, which a lattice's creation order walks one after the other.
    for (const OrderedSpring& spring : order) {
        const SpringForce& force = *spring.record;
        // A spring's values lie in two places: the force record changes with the steps, and its
        // parameters are found from the record's address.
        const SpringParameters& parameters = *MeshStorage::ParametersOf(spring.record);
        SpringSnapshot s{};
        s.first = spring.first;
        s.second = spring.second;
        s.restLength = parameters.restLength;
        s.springConstant = parameters.springConstant;
        s.damping = parameters.damping;
        s.preTension = parameters.preTension;
        // The record holds four floats: the force's three components and then its magnitude, which
        // the snapshot keeps as separate fields.
        s.forceMagnitude = force.force[3];
        s.force[0] = force.force[0];
        s.force[1] = force.force[1];
        s.force[2] = force.force[2];
        snapshot.springs.push_back(s);
    }
    // Four corners belong to each quad, so 6 quads copy 24 indices. The count is widened before
    // the address is formed.
    if (mesh.m_quadCorners && mesh.m_quadCount > 0) {
        snapshot.quadCorners.assign(mesh.m_quadCorners.get(),
                                    mesh.m_quadCorners.get() + 4 * std::size_t(mesh.m_quadCount));
    }
    snapshot.surfaceTriangles = mesh.m_surfaceTriangles;
    // First sides are taken only along with surface triangles; otherwise the list stays empty,
    // which BuildMesh reads as nothing to hand over.
    if (const std::vector<std::uint8_t>* sides = mesh.m_surface.FirstSides();
        sides != nullptr && !mesh.m_surfaceTriangles.empty()) {
        snapshot.surfaceFirstSides = *sides;
    }
    snapshot.latticeBodies = mesh.m_latticeBodies;
    // An empty set of elements is stored as null, the same as none. The copy keeps later changes
    // to the mesh's elements out of the snapshot.
    if (mesh.Elastic() != nullptr && !mesh.Elastic()->Empty()) {
        snapshot.elastic = std::make_shared<const fem::ElasticElements>(*mesh.Elastic());
    }
    snapshot.isLattice = mesh.m_isLattice;
    snapshot.sizeX = mesh.m_sizeX;
    snapshot.sizeY = mesh.m_sizeY;
    snapshot.sizeZ = mesh.m_sizeZ;
    return snapshot;
}

std::unique_ptr<CMesh> BuildMesh(const MeshSnapshot& snapshot) {
    // Starts from a mesh of size zero; the real lattice sizes are written as plain fields at the
    // end, so they do not lead to any nodes or springs being built here.
    auto mesh = std::make_unique<CMesh>(0, 0, 0, 1.0f);
    const auto count = static_cast<std::int32_t>(snapshot.nodes.size());
    mesh->CreateNodes(count);
    mesh->m_nodeCount = count;
    // Taken after CreateNodes, so that it points to the nodes made there; the springs below index
    // the same array.
    CNode* nodes = mesh->Nodes();
    for (std::size_t n = 0; n < snapshot.nodes.size(); ++n) {
        const NodeSnapshot& s = snapshot.nodes[n];
        CNode& node = nodes[n];
        Copy(s.position, node.m_position);
        Copy(s.velocity, node.m_velocity);
        Copy(s.savedPosition, node.m_savedPosition);
        Copy(s.savedVelocity, node.m_savedVelocity);
        Copy(s.externalForce, node.m_externalForce);
        Copy(s.totalForce, node.m_totalForce);
        Copy(s.acceleration, node.m_acceleration);
        node.m_lastForceMagnitude = s.lastForceMagnitude;
        node.m_mass = s.mass;
        node.m_fixed = s.fixed;
        node.m_visited = s.visited;
    }
    // Joined in this order, the springs enter every node's list in the order it was taken in.
    for (const SpringSnapshot& s : snapshot.springs) {
        CNode& first = nodes[s.first];
        first.ConnectTo(nodes[s.second], s.springConstant, s.damping, s.preTension);
        // The spring just made is the last in its first end's list. It has to be picked up here,
        // before another join adds to that list.
        CSpring& spring = *first.m_springs.back();
        spring.m_restLength = s.restLength; // ConnectTo measured it anew
        spring.m_forceMagnitude = s.forceMagnitude;
        Copy(s.force, spring.m_force);
    }
    if (!snapshot.quadCorners.empty()) {
        mesh->m_quadCorners = std::make_unique<std::int32_t[]>(snapshot.quadCorners.size());
        std::copy(snapshot.quadCorners.begin(), snapshot.quadCorners.end(),
                  mesh->m_quadCorners.get());
        // The count comes from the corners themselves, 24 of them giving 6 quads, so the two
        // agree.
        mesh->m_quadCount = static_cast<std::int32_t>(snapshot.quadCorners.size() / 4);
    }
    mesh->m_surfaceTriangles = snapshot.surfaceTriangles;
    if (!snapshot.surfaceFirstSides.empty()) {
        mesh->m_surface.TakeFirstSides(snapshot.surfaceFirstSides);
    }
    mesh->m_latticeBodies = snapshot.latticeBodies;
    if (snapshot.elastic) {
        // The mesh gets its own copy, as the snapshot's elements are const and may be shared or
        // used to build another mesh.
        mesh->SetElastic(std::unique_ptr<fem::ElasticElements, ElasticElementsDelete>(
            new fem::ElasticElements(*snapshot.elastic)));
    }
    mesh->m_isLattice = snapshot.isLattice;
    mesh->m_sizeX = snapshot.sizeX;
    mesh->m_sizeY = snapshot.sizeY;
    mesh->m_sizeZ = snapshot.sizeZ;
    return mesh;
}
