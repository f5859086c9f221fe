#include "network/MeshMemory.h"

#include "network/Mesh.h"
#include "network/Spring.h"

#include <cstdint>
#include <gtest/gtest.h>

namespace {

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
    // A spring is allocated on its own and listed at both of its ends.
    EXPECT_GE(EstimateMeshBytes(0, 1000) - EstimateMeshBytes(0, 0),
              1000 * (sizeof(CSpring) + 2 * (sizeof(CSpring*) + sizeof(float))));
    EXPECT_EQ(EstimateMeshBytes(UINT64_MAX / 4, UINT64_MAX / 4), UINT64_MAX);
}

TEST(MeshMemory, ShortageNamesBothAmounts) {
    EXPECT_EQ(DescribeMemoryShortage(std::uint64_t{3} << 39, std::uint64_t{768} << 20),
              "needs about 1.5 TiB of memory; this machine has 768.0 MiB of physical memory");
}

} // namespace
