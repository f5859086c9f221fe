/*
 * Checks that the size estimates for a mesh agree with the meshes that get built, and that a
 * lattice too large for the memory budget is refused with bad_alloc. The counts are compared
 * against real lattices, the byte estimates against lower bounds and the storage's limits.
 */
#include "network/MeshMemory.h"

#include "budget/MemoryBudget.h"
#include "network/LatticeFromParameters.h"
#include "network/Mesh.h"
#include "network/Spring.h"
#include "network/storage/MeshStorage.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <new>
#include <string>

namespace {

// Each spring is listed at both of its ends, so the list sizes add up to twice the number of
// springs.
std::uint64_t SpringsOf(const CMesh& mesh) {
    std::uint64_t ends = 0;
    for (std::int32_t i = 0; i < mesh.m_nodeCount; ++i) {
        ends += mesh.Nodes()[i].m_springs.size();
    }
    return ends / 2;
}

TEST(MeshMemory, LatticeSpringCountIsWhatBuildLatticeCreates) {
    const struct {
        int nx, ny, nz;
        bool diagonal;
    } cases[] = {{1, 1, 1, true}, {4, 4, 4, true}, {4, 4, 4, false},
                 {5, 2, 3, true}, {3, 1, 2, true}, {1, 6, 1, false}};
    for (const auto& c : cases) {
        CMesh mesh(c.nx, c.ny, c.nz, 1.0f);
        mesh.BuildLattice(c.diagonal, 1.5f, 0.4f, 0.0f);
        EXPECT_EQ(LatticeSpringCount(c.nx, c.ny, c.nz, c.diagonal), SpringsOf(mesh))
            << c.nx << "x" << c.ny << "x" << c.nz << (c.diagonal ? " diagonal" : "");
    }
}

TEST(MeshMemory, EstimateCoversTheStructuresAndSaturates) {
    EXPECT_EQ(EstimateMeshBytes(0, 0), 0u);
    EXPECT_GE(EstimateMeshBytes(1000, 0), 1000 * sizeof(CNode));
    // A spring is an object in its storage with a record there, listed at
    // both of its ends by its address (the estimate allows a little more).
    EXPECT_GE(EstimateMeshBytes(0, 1000) - EstimateMeshBytes(0, 0),
              1000 * (sizeof(CSpring) + 2 * (sizeof(void*) + sizeof(float))));
    // Node and spring counts this large would wrap 64 bits once multiplied by the object sizes;
    // the estimate has to stick at the maximum, not come out small.
    EXPECT_EQ(EstimateMeshBytes(UINT64_MAX / 4, UINT64_MAX / 4), UINT64_MAX);
    // Beyond what the storage's offsets reach, no budget is enough.
    const auto maxNodes = static_cast<std::uint64_t>(MeshStorage::kMaxNodes);
    const auto maxSprings = static_cast<std::uint64_t>(MeshStorage::kMaxSprings);
    EXPECT_LT(EstimateMeshBytes(maxNodes, maxSprings), UINT64_MAX);
    EXPECT_EQ(EstimateMeshBytes(maxNodes + 1, 0), UINT64_MAX);
    EXPECT_EQ(EstimateMeshBytes(0, maxSprings + 1), UINT64_MAX);
}

TEST(MeshMemory, LatticeBeyondTheBudgetFailsBeforeItIsMade) {
    SimulationParameters p;
    p.sizeX = p.sizeY = p.sizeZ = 20;
    SetMemoryBudgetCap(std::uint64_t{1} << 20);
    EXPECT_THROW(NewLatticeFrom(p), std::bad_alloc);
    // A cap of 0 lifts the limit, so the same 20x20x20 lattice now succeeds with its 8000 nodes.
    SetMemoryBudgetCap(0);
    EXPECT_EQ(NewLatticeFrom(p)->m_nodeCount, 8000);
}

} // namespace
