#include "session/bodies/AppendBody.h"

#include "meshfile/state/MeshSnapshot.h"
#include "network/LatticeFromParameters.h"
#include "network/Mesh.h"
#include "network/MeshMemory.h"
#include "network/Spring.h"
#include "network/surface/LatticeFaces.h"
#include "session/bodies/Placement.h"
#include "session/bodies/World.h"

#include <bit>
#include <gtest/gtest.h>

namespace {

std::unique_ptr<CMesh> Lattice(std::int32_t nx, std::int32_t ny, std::int32_t nz) {
    SimulationParameters p;
    p.sizeX = nx;
    p.sizeY = ny;
    p.sizeZ = nz;
    return NewLatticeFrom(p);
}

BodyRequest LatticeRequest(std::int32_t n) {
    BodyRequest request;
    request.source = BodySource::Lattice(n, n, n);
    return request;
}

} // namespace

TEST(BodyTable, FindsTheBodyOfEachNode) {
    const BodyTable table{{{"a", 0, 3, false, {}}, {"b", 3, 5, true, {}}}};
    const std::pair<std::int32_t, std::optional<std::size_t>> cases[] = {
        {0, 0},
        {2, 0},
        {3, 1},
        {7, 1},
        {8, std::nullopt},  // past the last body
        {-1, std::nullopt}, // before the first
    };
    for (const auto& [node, body] : cases) {
        EXPECT_EQ(table.BodyOf(node), body) << node;
    }
    EXPECT_EQ(BodyTable{}.BodyOf(5), std::optional<std::size_t>(0)); // one body: the whole mesh
}

// The first body is the world as it was made: the same mesh, not a copy.
TEST(AppendBody, TheFirstBodyIsTakenAsItIs) {
    std::unique_ptr<CMesh> lattice = Lattice(3, 3, 3);
    const CMesh* made = lattice.get();
    BodyTable table;
    const AppendedWorld world =
        AppendBody(nullptr, std::move(lattice), table, {"a", 0, 0, false, {}});
    EXPECT_EQ(world.mesh.get(), made);
    EXPECT_TRUE(world.mesh->m_isLattice);
    ASSERT_EQ(table.bodies.size(), 1u);
    EXPECT_EQ(table.bodies[0].nodeCount, 27);
}

// A second body's nodes, springs and surface follow the first's, its indices
// moved by the first's node count; every node's spring list keeps its order.
TEST(AppendBody, ConcatenatesNodesSpringsAndSurfaces) {
    const std::unique_ptr<CMesh> first = Lattice(3, 2, 2);
    std::unique_ptr<CMesh> second = Lattice(2, 2, 2);
    second->m_surfaceTriangles = {0, 1, 2};
    const MeshSnapshot a = TakeSnapshot(*first);
    const MeshSnapshot b = TakeSnapshot(*second);
    BodyTable table;
    const AppendedWorld world =
        AppendBody(first.get(), std::move(second), table, {"b", 0, 0, true, {}});
    ASSERT_TRUE(world.mesh);
    const MeshSnapshot both = TakeSnapshot(*world.mesh);
    ASSERT_EQ(both.nodes.size(), a.nodes.size() + b.nodes.size());
    ASSERT_EQ(both.springs.size(), a.springs.size() + b.springs.size());
    for (std::size_t s = 0; s < b.springs.size(); ++s) {
        EXPECT_EQ(both.springs[a.springs.size() + s].first, b.springs[s].first + 12);
        EXPECT_EQ(both.springs[a.springs.size() + s].second, b.springs[s].second + 12);
    }
    for (std::size_t s = 0; s < a.springs.size(); ++s) {
        EXPECT_EQ(both.springs[s].first, a.springs[s].first);
    }
    EXPECT_FALSE(world.mesh->m_isLattice);
    // Both lattices stay lattices among the bodies; the second body's triangle is moved.
    EXPECT_EQ(both.latticeBodies, (std::vector<LatticeBody>{{0, {3, 2, 2}}, {12, {2, 2, 2}}}));
    EXPECT_EQ(both.surfaceTriangles, (std::vector<std::int32_t>{12, 13, 14}));
    ASSERT_EQ(table.bodies.size(), 2u);
    EXPECT_EQ(table.bodies[1].firstNode, 12);
    EXPECT_EQ(table.bodies[1].nodeCount, 8);
}

TEST(AppendBody, RefusesAWorldOverTheMemoryLimit) {
    const std::unique_ptr<CMesh> first = Lattice(4, 4, 4);
    BodyTable table;
    const std::uint64_t springs = LatticeSpringCount(4, 4, 4, true);
    const std::uint64_t limit = EstimateMeshBytes(128, 2 * springs) - 1; // just short of both
    const AppendedWorld world = AppendBody(first.get(), Lattice(4, 4, 4), table, {}, limit);
    EXPECT_FALSE(world.mesh);
    EXPECT_NE(world.error.find("memory budget"), std::string::npos) << world.error;
    EXPECT_TRUE(table.bodies.empty());
}

// The placement puts the bounding box's middle at the position; rotation and
// scale act about that middle; the identity leaves every bit.
TEST(Placement, MovesTheMiddleAndScalesAboutIt) {
    std::unique_ptr<CMesh> mesh = Lattice(3, 3, 3);
    const MeshSnapshot before = TakeSnapshot(*mesh);
    PlaceBody(*mesh, Placement{});
    const MeshSnapshot same = TakeSnapshot(*mesh);
    for (std::size_t n = 0; n < before.nodes.size(); ++n) {
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_EQ(std::bit_cast<std::uint32_t>(before.nodes[n].position[axis]),
                      std::bit_cast<std::uint32_t>(same.nodes[n].position[axis]));
        }
    }
    const BoundingBox box = *NodeBounds(*mesh);
    Placement placement;
    placement.position = std::array<float, 3>{10.0f, 20.0f, -5.0f};
    placement.scale = 2.0f;
    placement.rotation = {0.0f, 90.0f, 0.0f};
    PlaceBody(*mesh, placement);
    const BoundingBox placed = *NodeBounds(*mesh);
    constexpr float kRounding = 1e-4f; // the rotation's sine and cosine in single precision
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_NEAR(placed.Middle()[axis], (*placement.position)[axis], kRounding);
        EXPECT_NEAR(placed.high[axis] - placed.low[axis], 2.0f * (box.high[axis] - box.low[axis]),
                    kRounding);
    }
}

// A body added above the others rests a gap over the highest node, fixed when asked.
TEST(World, AddsAnObstacleAboveTheOthers) {
    BodyTable table;
    AddedBody world = AddToWorld(nullptr, table, LatticeRequest(3));
    ASSERT_TRUE(world.mesh);
    BodyRequest above = LatticeRequest(2);
    above.aboveOthers = true;
    above.fixed = true;
    above.values.mass = 3.0f;
    const AddedBody both = AddToWorld(world.mesh.get(), table, above);
    ASSERT_TRUE(both.mesh) << both.error;
    const BoundingBox low = *NodeBounds(*both.mesh, 0, 27);
    const BoundingBox high = *NodeBounds(*both.mesh, 27, 8);
    EXPECT_FLOAT_EQ(high.low[1], low.high[1] + kStackGap);
    for (std::int32_t n = 0; n < both.mesh->m_nodeCount; ++n) {
        EXPECT_EQ(both.mesh->Nodes()[n].m_fixed, n >= 27);
        EXPECT_EQ(both.mesh->Nodes()[n].m_mass, n >= 27 ? 3.0f : 0.2f);
    }
    ASSERT_EQ(table.bodies.size(), 2u);
    EXPECT_EQ(table.bodies[1].name, "Gitter 2x2x2");
    EXPECT_TRUE(table.bodies[1].fixed);
    EXPECT_EQ(table.bodies[1].source, "lattice 2 2 2");
}
