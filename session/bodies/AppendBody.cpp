/*
 * Joins a new body to an existing world through snapshots instead of changing live meshes: both
 * meshes are copied out, the body's node indices move up by the world's node count, and one new
 * mesh is built from the result. The size check stands between copying and joining, so a refusal
 * leaves the body table as it was. A world without nodes skips all this and takes over the body's
 * own mesh.
 */
#include "session/bodies/AppendBody.h"

#include "budget/MemoryBudget.h"
#include "network/Mesh.h"
#include "network/MeshMemory.h"
#include "network/fem/ElasticElements.h"
#include "network/surface/LatticeFaces.h"

namespace {

// A lattice about to share its mesh stays a lattice as one of its bodies,
// its nodes from `offset` on, so that its surface is the one it has alone.
void KeepLatticeBody(MeshSnapshot& snapshot, std::int32_t offset,
                     std::vector<LatticeBody>& latticeBodies) {
    if (!snapshot.isLattice) {
        return;
    }
    // Sizes that do not multiply to the node count give no entry, yet the flag and sizes are
    // cleared below either way: 4x4x4 is recorded with 64 nodes, not with 60.
    if (std::int64_t{snapshot.sizeX} * snapshot.sizeY * snapshot.sizeZ ==
        static_cast<std::int64_t>(snapshot.nodes.size())) {
        latticeBodies.push_back(
            LatticeBody{offset, {snapshot.sizeX, snapshot.sizeY, snapshot.sizeZ}});
    }
    snapshot.isLattice = false;
    snapshot.sizeX = snapshot.sizeY = snapshot.sizeZ = 0;
}

} // namespace

void AppendSnapshot(MeshSnapshot& world, const MeshSnapshot& body) {
    const auto offset = static_cast<std::int32_t>(world.nodes.size());
    if (offset == 0) {
        world = body;
        return;
    }
    KeepLatticeBody(world, 0, world.latticeBodies);
    MeshSnapshot added = body;
    KeepLatticeBody(added, offset, world.latticeBodies);
    // These are lattices the body already held as parts, counted from its own first node. If the
    // body was itself a lattice, its entry went straight to the world with `offset` and must not
    // be moved again here.
    for (LatticeBody lattice : added.latticeBodies) {
        lattice.firstNode += offset;
        world.latticeBodies.push_back(lattice);
    }
    world.nodes.insert(world.nodes.end(), added.nodes.begin(), added.nodes.end());
    world.springs.reserve(world.springs.size() + added.springs.size());
    for (SpringSnapshot spring : added.springs) {
        spring.first += offset;
        spring.second += offset;
        world.springs.push_back(spring);
    }
    for (const std::int32_t corner : added.quadCorners) {
        world.quadCorners.push_back(corner + offset);
    }
    for (const std::int32_t corner : added.surfaceTriangles) {
        world.surfaceTriangles.push_back(corner + offset);
    }
    if (world.elastic || added.elastic) {
        // A fresh set is filled, the world's elements first with their indices unmoved, and takes
        // the old one's place only when complete.
        auto elastic = std::make_shared<fem::ElasticElements>();
        if (world.elastic) {
            elastic->Append(*world.elastic, 0);
        }
        if (added.elastic) {
            elastic->Append(*added.elastic, offset);
        }
        world.elastic = std::move(elastic);
    }
}

AppendedWorld AppendBody(const CMesh* world, std::unique_ptr<CMesh> body, BodyTable& table,
                         BodyEntry entry, std::uint64_t memoryLimit) {
    AppendedWorld result;
    const std::int32_t worldNodes = world != nullptr ? world->m_nodeCount : 0;
    entry.firstNode = worldNodes;
    entry.nodeCount = body->m_nodeCount;
    if (worldNodes == 0) {
        table.bodies.clear();
        table.bodies.push_back(std::move(entry));
        result.mesh = std::move(body);
        return result;
    }
    MeshSnapshot combined = TakeSnapshot(*world);
    const MeshSnapshot added = TakeSnapshot(*body);
    body.reset(); // its copy is in `added`
    const std::uint64_t nodes = combined.nodes.size() + added.nodes.size();
    const std::uint64_t needed =
        EstimateMeshBytes(nodes, combined.springs.size() + added.springs.size());
    const std::uint64_t budget = memoryLimit != 0 ? memoryLimit : MemoryBudgetBytes();
    // Node indices are std::int32_t, so a count above INT32_MAX is refused even when the budget
    // would hold it.
    if (needed > budget || nodes > std::uint64_t{INT32_MAX}) {
        result.error = DescribeMemoryShortage(needed, budget);
        result.why =
            FileReason(ReasonCode::OverBudget, {std::to_string(needed), std::to_string(budget)});
        return result;
    }
    if (table.bodies.empty()) {
        // The world so far was one body without a name of its own.
        table.bodies.push_back(BodyEntry{"Körper 1", 0, worldNodes, false, {}});
    }
    AppendSnapshot(combined, added);
    combined.surfaceFirstSides.clear(); // the world's faces are noted afresh with the new body's
    result.mesh = BuildMesh(combined);
    // Recorded only after BuildMesh has returned, so that an exception there leaves no entry for
    // nodes the world does not have.
    table.bodies.push_back(std::move(entry));
    return result;
}
