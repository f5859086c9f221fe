#include "ReferenceStep.h"
#include "network/Mesh.h"
#include "network/Spring.h"

#include <bit>
#include <cstdint>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <string>

namespace {
struct Scenario {
    std::string name;
    int nx, ny, nz;
    bool diagonal;
    float preTension;
    std::function<void(CMesh&)> prepare; // forces, fixed nodes, rotation, flags
    bool floor;
    float minNodeForce;
    int steps;
};

void PrintTo(const Scenario& s, std::ostream* out) {
    *out << s.name;
}

std::unique_ptr<CMesh> Build(const Scenario& s) {
    auto mesh = std::make_unique<CMesh>(s.nx, s.ny, s.nz, 0.2f);
    mesh->BuildLattice(s.diagonal, 1.5f, 0.4f, s.preTension);
    if (s.prepare) {
        s.prepare(*mesh);
    }
    return mesh;
}

std::uint32_t Bits(float f) {
    return std::bit_cast<std::uint32_t>(f);
}

void ExpectSameBits(const CVector& a, const CVector& b, const std::string& what) {
    ASSERT_EQ(a.Count(), b.Count()) << what;
    for (int i = 0; i < a.Count(); ++i) {
        EXPECT_EQ(Bits(a[i]), Bits(b[i])) << what << "[" << i << "]: " << a[i] << " vs " << b[i];
    }
}

// Every field the step touches, bit for bit.
void ExpectSameState(const CMesh& a, const CMesh& b, int step) {
    ASSERT_EQ(a.m_nodeCount, b.m_nodeCount);
    for (int n = 0; n < a.m_nodeCount; ++n) {
        const CNode& x = a.m_nodes[n];
        const CNode& y = b.m_nodes[n];
        const std::string at = "step " + std::to_string(step) + " node " + std::to_string(n) + " ";
        ExpectSameBits(x.m_position, y.m_position, at + "position");
        ExpectSameBits(x.m_velocity, y.m_velocity, at + "velocity");
        ExpectSameBits(x.m_acceleration, y.m_acceleration, at + "acceleration");
        ExpectSameBits(x.m_totalForce, y.m_totalForce, at + "total force");
        ExpectSameBits(x.m_savedPosition, y.m_savedPosition, at + "saved position");
        ExpectSameBits(x.m_savedVelocity, y.m_savedVelocity, at + "saved velocity");
        EXPECT_EQ(Bits(x.m_lastForceMagnitude), Bits(y.m_lastForceMagnitude)) << at;
        EXPECT_EQ(x.m_visited, y.m_visited) << at << "visited";
        ASSERT_EQ(x.m_springs.size(), y.m_springs.size()) << at;
        for (std::size_t s = 0; s < x.m_springs.size(); ++s) {
            ExpectSameBits(x.m_springs[s]->m_force, y.m_springs[s]->m_force, at + "spring force");
            EXPECT_EQ(Bits(x.m_springs[s]->m_forceMagnitude),
                      Bits(y.m_springs[s]->m_forceMagnitude))
                << at << "spring " << s;
        }
        if (::testing::Test::HasFailure()) {
            return; // the first divergence is the one worth reading
        }
    }
}

void PushCorners(CMesh& mesh) {
    mesh.m_nodes[0].m_externalForce.Set(0.3f, -0.2f, 0.1f);
    mesh.m_nodes[mesh.m_nodeCount - 1].m_externalForce.Set(-0.3f, 0.25f, -0.1f);
}

const Scenario kScenarios[] = {
    {"DiagonalLatticeWithForces", 4, 4, 4, true, 0.0f, PushCorners, false, 0.05f, 40},
    {"AxisSpringsOnly", 5, 3, 4, false, 0.1f, PushCorners, false, 0.05f, 40},
    {"AlwaysThreeRetries", 3, 4, 2, true, 0.1f, PushCorners, false, -1.0f, 25},
    {"FixedNodes", 4, 4, 4, true, 0.05f,
     [](CMesh& m) {
         PushCorners(m);
         for (int n = 0; n < m.m_nodeCount; n += 7) {
             m.m_nodes[n].m_fixed = true;
         }
     },
     false, 0.05f, 40},
    {"CrashOntoTheFloor", 4, 4, 4, true, 0.0f,
     [](CMesh& m) {
         m.SetParameters(0.2f, 3.5f, 0.4f, 0.0f);
         m.Rotate(30, 30, 30);
         for (int n = 0; n < m.m_nodeCount; ++n) {
             m.m_nodes[n].m_externalForce.Set(0, -0.3f, 0);
         }
     },
     true, 0.05f, 60},
    {"LongSpringsAcrossTheMesh", 5, 4, 3, false, 0.05f,
     [](CMesh& m) {
         PushCorners(m);
         // Springs far beyond the lattice's neighbour distance, both directions.
         for (int n = 0; n + 37 < m.m_nodeCount; n += 5) {
             m.m_nodes[n + 37].ConnectTo(m.m_nodes[n], 0.8f, 0.2f, 0.1f);
         }
         m.m_nodes[0].ConnectTo(m.m_nodes[m.m_nodeCount - 1], 0.5f, 0.1f, 0.0f);
     },
     false, 0.05f, 30},
    // 385 = 12 * 32 + 1 nodes: a batch of the sweep ends just before the last
    // node, whose longest spring is evaluated from the last node's end.
    {"LastNodeStartsABatch", 5, 7, 11, true, 0.1f, PushCorners, false, -1.0f, 6},
    {"LeftoverFlags", 4, 3, 3, true, 0.1f,
     [](CMesh& m) {
         PushCorners(m);
         for (int n = 0; n < m.m_nodeCount; n += 3) {
             m.m_nodes[n].m_visited = true;
         }
     },
     false, 0.05f, 30},
};

class StepEquivalenceTest : public ::testing::TestWithParam<Scenario> {};

TEST_P(StepEquivalenceTest, OptimisedStepMatchesTheReferenceBitForBit) {
    const Scenario& s = GetParam();
    auto optimised = Build(s);
    auto reference = Build(s);
    for (int step = 1; step <= s.steps; ++step) {
        if (s.floor) {
            optimised->StepWithFloor(0.1f, s.minNodeForce, -1.2f);
            reference::StepWithFloor(*reference, 0.1f, s.minNodeForce, -1.2f);
        } else {
            optimised->Step(0.1f, s.minNodeForce);
            reference::Step(*reference, 0.1f, s.minNodeForce);
        }
        ExpectSameState(*optimised, *reference, step);
        if (HasFailure()) {
            return;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Meshes, StepEquivalenceTest, ::testing::ValuesIn(kScenarios),
                         [](const auto& info) { return info.param.name; });

// The step learns how far springs reach from the meshes it steps; a mesh that
// reaches further than the last one, or grows a longer spring, or a spring
// into another mesh's nodes, must still give the plain result.
TEST(StepEquivalenceTest, ReachChangesBetweenSteps) {
    const Scenario small{"", 3, 3, 3, true, 0.1f, PushCorners, false, 0.05f, 0};
    const Scenario large{"", 6, 5, 4, true, 0.1f, PushCorners, false, -1.0f, 0};
    auto smallOptimised = Build(small);
    auto smallReference = Build(small);
    auto largeOptimised = Build(large);
    auto largeReference = Build(large);
    CMesh foreignOptimised(2, 1, 1, 0.2f);
    CMesh foreignReference(2, 1, 1, 0.2f);
    for (int step = 1; step <= 24; ++step) {
        if (step == 8) {
            largeOptimised->m_nodes[2].ConnectTo(largeOptimised->m_nodes[100], 1.0f, 0.3f, 0.0f);
            largeReference->m_nodes[2].ConnectTo(largeReference->m_nodes[100], 1.0f, 0.3f, 0.0f);
        }
        if (step == 16) {
            largeOptimised->m_nodes[7].ConnectTo(foreignOptimised.m_nodes[1], 1.0f, 0.3f, 0.0f);
            largeReference->m_nodes[7].ConnectTo(foreignReference.m_nodes[1], 1.0f, 0.3f, 0.0f);
        }
        smallOptimised->Step(0.1f, 0.05f);
        reference::Step(*smallReference, 0.1f, 0.05f);
        largeOptimised->StepWithFloor(0.1f, -1.0f, -0.8f);
        reference::StepWithFloor(*largeReference, 0.1f, -1.0f, -0.8f);
        ExpectSameState(*smallOptimised, *smallReference, step);
        ExpectSameState(*largeOptimised, *largeReference, step);
        if (HasFailure()) {
            return;
        }
    }
}

TEST(StepEquivalenceTest, FloorBelowEverythingGivesThePlainStep) {
    const Scenario s{"", 4, 4, 4, true, 0.1f, PushCorners, false, 0.05f, 30};
    auto plain = Build(s);
    auto floored = Build(s);
    for (int step = 1; step <= s.steps; ++step) {
        plain->Step(0.1f, 0.05f);
        floored->StepWithFloor(0.1f, 0.05f, -100.0f);
        ExpectSameState(*plain, *floored, step);
        if (HasFailure()) {
            return;
        }
    }
}

TEST(StepEquivalenceTest, SpringPassMatchesTheReference) {
    const Scenario s{"", 4, 4, 4, true, 0.1f, PushCorners, false, 0.05f, 0};
    auto optimised = Build(s);
    auto reference = Build(s);
    for (int pass = 1; pass <= 5; ++pass) {
        optimised->ComputeSpringForces();
        reference::ComputeSpringForces(*reference);
        ExpectSameState(*optimised, *reference, pass);
    }
}
} // namespace
