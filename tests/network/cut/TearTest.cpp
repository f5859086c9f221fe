#include "network/cut/Tear.h"

#include "../ReferenceStep.h"
#include "MeshComparison.h"
#include "network/Energy.h"
#include "network/SimulationParameters.h"
#include "network/cut/ConnectedParts.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {
constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

TEST(Tear, Thresholds) {
    struct Case {
        float length, restLength, strain;
        bool tears;
    };
    const Case cases[] = {
        {3.0f, 2.0f, 0.5f, false}, // exactly at rest length * (1 + strain)
        {std::nextafter(3.0f, 4.0f), 2.0f, 0.5f, true},
        {2.5f, 2.0f, 0.5f, false},
        {1.0f, 1.0f, 0.0f, false}, // strain 0: at rest it holds
        {std::nextafter(1.0f, 2.0f), 1.0f, 0.0f, true},
        {0.5f, 1.0f, 0.0f, false},  // compressed
        {1e30f, 2.0f, kInf, false}, // off
        {1.0f, 0.0f, kInf, false},  // off, whatever the rest length
        {1.0f, -1.0f, kInf, false},
        {1e30f, 2.0f, kNaN, false},
        {kNaN, 1.0f, 0.5f, false},
        {kInf, 1.0f, 0.5f, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TearsAt(c.length, c.restLength, c.strain), c.tears)
            << c.length << " of " << c.restLength << " at strain " << c.strain;
    }
    EXPECT_EQ(SimulationParameters{}.tearStrain, kInf);
}

// A 3x3x3 lattice stretched by 1.2 along x: its x springs are at strain 0.2,
// its space diagonals at sqrt(3.44 / 3) - 1 (about 0.071), the others at 0.
TEST(Tear, StretchedLatticeBreaksWhatIsOverTheThreshold) {
    struct Case {
        float strain;
        std::int64_t torn;
        std::int32_t parts;
    };
    const Case cases[] = {
        {0.25f, 0, 1},
        {0.1f, 18, 1},       // x springs; the diagonals still hold the layers
        {0.05f, 18 + 32, 3}, // and the diagonals: three layers fall apart
        {kInf, 0, 1},
    };
    for (const Case& c : cases) {
        CMesh mesh(3, 3, 3, 0.2f);
        mesh.BuildLattice(true, 1.5f, 0.4f, 0.0f);
        for (std::int32_t n = 0; n < mesh.m_nodeCount; ++n) {
            mesh.m_nodes[n].m_position[0] *= 1.2f;
        }
        const double energyBefore = ComputeEnergy(mesh).spring;
        const std::vector<CSpring*> listed = SpringsOverTearStrain(mesh, c.strain);
        EXPECT_EQ(static_cast<std::int64_t>(listed.size()), c.torn) << c.strain;
        for (std::size_t i = 1; i < listed.size(); ++i) {
            EXPECT_LE(listed[i - 1]->m_node1->Index(), listed[i]->m_node1->Index());
        }
        EXPECT_EQ(TearOverstretchedSprings(mesh, c.strain), c.torn) << c.strain;
        // The energy sums see the springs gone at once: only y and z springs,
        // at rest up to rounding, are left when the diagonals went too.
        const double energyAfter = ComputeEnergy(mesh).spring;
        if (c.torn == 0) {
            EXPECT_EQ(energyAfter, energyBefore);
        } else {
            EXPECT_LT(energyAfter, energyBefore);
        }
        if (c.parts == 3) {
            EXPECT_LT(energyAfter, 1e-12); // rest lengths rounded to float
        }
        const MeshParts parts = FindConnectedParts(mesh);
        EXPECT_EQ(parts.partCount, c.parts) << c.strain;
        if (c.parts == 3) {
            // The layers by x, numbered from the lowest node (x = -1, index 0).
            for (std::int32_t n = 0; n < mesh.m_nodeCount; ++n) {
                EXPECT_EQ(parts.partOfNode[static_cast<std::size_t>(n)], n % 3) << n;
            }
        }
    }
}

TEST(Tear, OffByDefaultWhateverTheRestLengths) {
    // A pre-tension above 1 gives negative rest lengths.
    CMesh mesh(3, 3, 3, 0.2f);
    mesh.BuildLattice(true, 1.5f, 0.4f, 1.5f);
    EXPECT_EQ(TearOverstretchedSprings(mesh, SimulationParameters{}.tearStrain), 0);
    EXPECT_EQ(TearOverstretchedSprings(mesh, 10.0f), 86);
}

TEST(Tear, PulledCornerTearsLooseAndMovesOnAsTheReference) {
    auto fast = cuttest::PulledLattice(4, 3.0f);
    auto slow = cuttest::PulledLattice(4, 3.0f);
    std::int64_t torn = 0;
    for (int step = 0; step < 30; ++step) {
        fast->Step(0.1f, 0.05f);
        reference::Step(*slow, 0.1f, 0.05f);
        torn += TearOverstretchedSprings(*fast, 0.3f);
        TearOverstretchedSprings(*slow, 0.3f);
        cuttest::ExpectSameState(*fast, *slow, "step " + std::to_string(step));
        ASSERT_FALSE(HasFatalFailure());
    }
    EXPECT_GT(torn, 0);
    const MeshParts parts = FindConnectedParts(*fast);
    EXPECT_GT(parts.partCount, 1);
}
} // namespace
