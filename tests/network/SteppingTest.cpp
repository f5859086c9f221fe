#include "network/Mesh.h"
#include "network/Spring.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {
void ExpectVector(const CVector& v, float x, float y, float z) {
    ASSERT_EQ(v.Count(), 3);
    EXPECT_FLOAT_EQ(v[0], x);
    EXPECT_FLOAT_EQ(v[1], y);
    EXPECT_FLOAT_EQ(v[2], z);
}

// A mesh of `count` unconnected nodes at the origin (no BuildLattice).
struct FreeNodes {
    explicit FreeNodes(int count, float mass = 0.2f) : mesh(count, 1, 1, mass) {}
    CNode& operator[](int n) { return mesh.m_nodes[n]; }
    CMesh mesh;
};
} // namespace

TEST(PropagateTest, FixedNodeKeepsEverything) {
    CNode node;
    node.m_fixed = true;
    node.m_externalForce.Set(1, 2, 3);
    node.m_velocity.Set(1, 0, 0);
    node.m_lastForceMagnitude = 0.5f;
    node.m_totalForce.Set(4, 4, 4);
    EXPECT_EQ(node.SaveAndPropagate(0.1f), 0.0f);
    ExpectVector(node.m_position, 0, 0, 0);
    ExpectVector(node.m_velocity, 1, 0, 0);
    ExpectVector(node.m_totalForce, 4, 4, 4);
    EXPECT_EQ(node.m_lastForceMagnitude, 0.5f);
}

TEST(PropagateTest, SumsSignedSpringForcesAndReturnsTheChange) {
    CNode a, b;
    b.m_position.Set(1, 0, 0);
    a.ConnectTo(b, 1.5f, 0.4f, 0.1f);
    a.m_springs[0]->ComputeForce(); // 0.15 towards b on a, -0.15 on b
    b.m_externalForce.Set(0, 0.2f, 0);
    b.m_lastForceMagnitude = 0.05f;
    const float change = b.SaveAndPropagate(0.1f);
    ExpectVector(b.m_totalForce, -0.15f, 0.2f, 0);
    EXPECT_FLOAT_EQ(b.m_lastForceMagnitude, 0.25f);
    EXPECT_FLOAT_EQ(change, 0.2f);
    ExpectVector(b.m_acceleration, -0.15f, 0.2f, 0);
    // Euler from the saved state: the position moves with the old velocity.
    ExpectVector(b.m_position, 1, 0, 0);
    ExpectVector(b.m_velocity, -0.015f, 0.02f, 0);
}

TEST(PropagateTest, NodeWithoutUsableMassIsNotAccelerated) {
    for (float mass : {0.0f, -0.0f, std::nanf(""), INFINITY, -INFINITY}) {
        CNode node;
        node.m_mass = mass;
        node.m_externalForce.Set(0, -1, 0);
        node.m_velocity.Set(1, 0, 0);
        node.SaveAndPropagate(0.1f);
        ExpectVector(node.m_acceleration, 0, 0, 0);
        ExpectVector(node.m_velocity, 1, 0, 0);
        ExpectVector(node.m_position, 0.1f, 0, 0);
        ExpectVector(node.m_totalForce, 0, -1, 0);
    }
}

// a = F / m holds for every finite non-zero mass: a negative mass moves
// against the force.
TEST(PropagateTest, NegativeMassAcceleratesAgainstTheForce) {
    CNode node;
    node.m_mass = -2.0f;
    node.m_externalForce.Set(0, -1, 0.5f);
    node.SaveAndPropagate(0.1f);
    ExpectVector(node.m_acceleration, 0, 0.5f, -0.25f);
    ExpectVector(node.m_velocity, 0, 0.05f, -0.025f);

    FreeNodes nodes(1, -2.0f);
    nodes[0].m_externalForce.Set(0, -1, 0.5f);
    nodes.mesh.Step(0.1f, 10.0f);
    ExpectVector(nodes[0].m_acceleration, 0, 0.5f, -0.25f);
}

TEST(StepTest, FreeNodeFallsWithOneRetry) {
    FreeNodes nodes(1);
    CNode& node = nodes[0];
    node.m_externalForce.Set(0, -0.1f, 0);
    nodes.mesh.Step(0.1f, 0.05f);
    // First pass changes 0.1 > 0.05: one retry moves the node with the new velocity.
    ExpectVector(node.m_position, 0, -0.005f, 0);
    ExpectVector(node.m_velocity, 0, -0.05f, 0);
    nodes.mesh.Step(0.1f, 0.05f);
    ExpectVector(node.m_position, 0, -0.01f, 0);
    ExpectVector(node.m_velocity, 0, -0.1f, 0);
}

TEST(StepTest, ChangeEqualToTheMinimumRunsNoRetry) {
    FreeNodes nodes(1);
    nodes[0].m_externalForce.Set(0, -0.1f, 0);
    nodes.mesh.Step(0.1f, 0.1f);
    ExpectVector(nodes[0].m_position, 0, 0, 0);
    ExpectVector(nodes[0].m_velocity, 0, -0.05f, 0);
}

TEST(StepTest, AllFixedNothingMoves) {
    CMesh mesh(3, 3, 3, 0.2f);
    mesh.BuildLattice(true, 1.5f, 0.4f, 0.1f);
    for (int n = 0; n < mesh.m_nodeCount; ++n) {
        mesh.m_nodes[n].m_fixed = true;
        mesh.m_nodes[n].m_externalForce.Set(0, -1, 0);
    }
    const CNode& corner = *mesh.LatticeNode(2, 2, 2);
    for (float minForce : {0.0f, -1.0f}) {
        mesh.Step(0.1f, minForce);
        ExpectVector(corner.m_position, float(2 / 1.5 - 1), float(2 / 1.5 - 1), float(2 / 1.5 - 1));
        ExpectVector(corner.m_velocity, 0, 0, 0);
        EXPECT_EQ(corner.m_lastForceMagnitude, 0.0f);
    }
}

// A driver whose force change grows from attempt to attempt, and a probe that
// reveals the increments of the last two attempts: the probe is a free node at
// rest under a constant force a, so after the step its velocity is a*h_last
// and its position a*h_before_last*h_last.
class HalvingTest : public ::testing::Test {
protected:
    // Node 0 is a fixed anchor at the origin, node 1 the driver at x = 1 with
    // velocity v0 on an undamped spring (k = 1, rest length 0.5) from the
    // anchor; its first change is 0 because its last magnitude is preset to the
    // first force. Node 2 is a fixed keeper on a forceless spring from the
    // driver: its flag makes every pass re-evaluate the anchor spring.
    void Run(float v0) {
        CNode& anchor = mesh.m_nodes[0];
        CNode& driver = mesh.m_nodes[1];
        CNode& keeper = mesh.m_nodes[2];
        CNode& probe = mesh.m_nodes[3];
        anchor.m_fixed = true;
        keeper.m_fixed = true;
        driver.m_position.Set(1, 0, 0);
        keeper.m_position.Set(2, 0, 0);
        anchor.ConnectTo(driver, 1.0f, 0.0f, 0.5f);
        driver.ConnectTo(keeper, 0.0f, 0.0f, 0.0f);
        driver.m_velocity.Set(v0, 0, 0);
        driver.m_lastForceMagnitude = 0.5f;
        probe.m_externalForce.Set(0, -1, 0);
        probe.m_lastForceMagnitude = 1.0f;
        mesh.Step(0.1f, -1.0f); // a negative minimum: every retry runs
    }
    const CNode& Probe() { return mesh.m_nodes[3]; }
    CMesh mesh{4, 1, 1, 1.0f};
};

TEST_F(HalvingTest, UnchangedChangeKeepsTheIncrement) {
    // changes: 0, 0 (same position), 0.005: only retry 3 is halved.
    Run(0.0f);
    EXPECT_NEAR(Probe().m_velocity[1], -0.05f, 1e-7);
    EXPECT_NEAR(Probe().m_position[1], -0.1f * 0.05f, 1e-7);
}

TEST_F(HalvingTest, GrowingChangesHalveEachFollowingRetry) {
    // changes: 0, 0.002, 0.005: retry 2 runs with dt/2 and retry 3 with dt/4.
    Run(0.02f);
    EXPECT_NEAR(Probe().m_velocity[1], -0.025f, 1e-7);
    EXPECT_NEAR(Probe().m_position[1], -0.05f * 0.025f, 1e-7);
}

TEST_F(HalvingTest, EveryStepStartsFromTheCallersIncrement) {
    Run(0.02f);
    // With the driver held, no change grows: all three retries use the full dt.
    mesh.m_nodes[1].m_fixed = true;
    CNode& probe = mesh.m_nodes[3];
    probe.m_position.Set(0, 0, 0);
    probe.m_velocity.Set(0, 0, 0);
    mesh.Step(0.1f, -1.0f);
    EXPECT_NEAR(probe.m_velocity[1], -0.1f, 1e-7);
    EXPECT_NEAR(probe.m_position[1], -0.01f, 1e-7);
}

TEST(StepWithFloorTest, FallingNodeIsCaughtByTheFloor) {
    FreeNodes nodes(1);
    CNode& node = nodes[0];
    node.m_position.Set(0, -2.3f, 0);
    node.m_velocity.Set(0, -1, 0);
    nodes.mesh.StepWithFloor(0.1f, 0.05f, -2.0f);
    // Raised to -2, restarted from zero saved velocity, then moved by the old velocity.
    ExpectVector(node.m_position, 0, -2.1f, 0);
    ExpectVector(node.m_velocity, 0, 0, 0);
    nodes.mesh.StepWithFloor(0.1f, 0.05f, -2.0f);
    ExpectVector(node.m_position, 0, -2.0f, 0);
    ExpectVector(node.m_velocity, 0, 0, 0);
}

TEST(StepWithFloorTest, RetryClampZeroesTheSavedVelocityOnly) {
    for (bool floor : {false, true}) {
        FreeNodes nodes(1);
        CNode& node = nodes[0];
        node.m_position.Set(0.5f, -1.999f, 0.25f);
        node.m_velocity.Set(0, -1, 0);
        node.m_externalForce.Set(0, -0.1f, 0);
        if (floor) {
            nodes.mesh.StepWithFloor(0.1f, 0.05f, -2.0f);
        } else {
            nodes.mesh.Step(0.1f, 0.05f);
        }
        // The first attempt ends below the floor; the retry raises y, but starts
        // again from the saved position, so only the velocity shows the clamp.
        ExpectVector(node.m_position, 0.5f, -1.999f - 0.105f, 0.25f);
        ExpectVector(node.m_velocity, 0, floor ? -0.05f : -1.05f, 0);
        ExpectVector(node.m_savedPosition, 0.5f, -1.999f, 0.25f);
    }
}

TEST(StepWithFloorTest, FixedNodeIsRaisedAndStays) {
    FreeNodes nodes(1);
    CNode& node = nodes[0];
    node.m_fixed = true;
    node.m_position.Set(1, -3, 2);
    node.m_velocity.Set(0, -1, 0);
    nodes.mesh.StepWithFloor(0.1f, 0.05f, -2.0f);
    ExpectVector(node.m_position, 1, -2, 2);
    nodes.mesh.StepWithFloor(0.1f, 0.05f, -2.0f);
    ExpectVector(node.m_position, 1, -2, 2);
}

TEST(SpringPassTest, VisitedFlagsOnAChain) {
    CMesh mesh(3, 1, 1, 1.0f);
    mesh.BuildLattice(false, 1.0f, 0.0f, 0.5f); // springs 0-1, then 1-2, both stretched
    CNode* nodes = mesh.Nodes();
    CSpring& first = *nodes[0].m_springs[0];
    CSpring& second = *nodes[1].m_springs[1];
    ASSERT_EQ(second.m_node2, &nodes[2]);

    const auto markForces = [&] {
        first.m_force.Fill(99.0f);
        second.m_force.Fill(99.0f);
    };
    const auto expectFlags = [&] {
        EXPECT_FALSE(nodes[0].m_visited);
        EXPECT_FALSE(nodes[1].m_visited);
        EXPECT_TRUE(nodes[2].m_visited);
    };

    markForces();
    mesh.ComputeSpringForces();
    EXPECT_NE(first.m_force[0], 99.0f);
    EXPECT_NE(second.m_force[0], 99.0f);
    expectFlags();

    // With node 2 still flagged, spring 1-2 is skipped at both of its ends.
    markForces();
    mesh.ComputeSpringForces();
    EXPECT_NE(first.m_force[0], 99.0f);
    EXPECT_EQ(second.m_force[0], 99.0f);
    expectFlags();
}

TEST(StepTest, ZeroMassAndCoincidentNodesStayFinite) {
    CMesh mesh(2, 2, 2, 0.2f);
    mesh.BuildLattice(true, 1.5f, 0.4f, 0.1f);
    mesh.m_nodes[3].m_mass = 0.0f;
    // Pull node 1 onto node 0 so that the spring between them has no length.
    mesh.m_nodes[1].m_position = mesh.m_nodes[0].m_position;
    mesh.m_nodes[5].m_externalForce.Set(0, -1, 0);
    for (int s = 0; s < 20; ++s) {
        mesh.StepWithFloor(0.1f, 0.05f, -2.0f);
    }
    for (int n = 0; n < mesh.m_nodeCount; ++n) {
        for (const CVectorView* v : {&mesh.m_nodes[n].m_position, &mesh.m_nodes[n].m_velocity,
                                     &mesh.m_nodes[n].m_totalForce}) {
            for (int i = 0; i < 3; ++i) {
                EXPECT_TRUE(std::isfinite((*v)[i])) << "node " << n;
            }
        }
    }
}
