// The stages of one pass with every integrator: the floor, the fixed nodes,
// the loads and the pull each act once per pass.
#include "Bodies.h"
#include "network/step/StepPass.h"

#include <gtest/gtest.h>

namespace {
using testbodies::Lattice;
using testbodies::Request;

constexpr Integrator kAll[] = {Integrator::Explicit, Integrator::Symplectic, Integrator::Implicit,
                               Integrator::Projective};
constexpr float kH = 0.1f;

// One free node of mass 0.5 without springs, at `y` moving with `vy`.
std::unique_ptr<CMesh> Node(float y, float vy) {
    auto mesh = std::make_unique<CMesh>(1, 1, 1, 0.5f);
    mesh->m_nodes[0].m_position.Set(0.0f, y, 0.0f);
    mesh->m_nodes[0].m_velocity.Set(0.0f, vy, 0.0f);
    return mesh;
}
} // namespace

TEST(StagesTest, AFixedNodeNeverMoves) {
    for (const Integrator integrator : kAll) {
        auto mesh = Lattice(3, 2, 2);
        CNode& fixed = mesh->m_nodes[4];
        fixed.m_fixed = true;
        fixed.m_velocity.Set(0.25f, 0.0f, 0.0f); // kept, never integrated
        fixed.m_externalForce.Set(1.0f, 2.0f, 3.0f);
        const CVector position = fixed.m_position;
        StepRequest request = Request(integrator, kH);
        request.gravity = 9.81f;
        request.drag = 0.3f;
        request.pull = step::Pull{4, {5.0, 5.0, 5.0}, 1.0};
        for (int pass = 0; pass < 20; ++pass) {
            StepPass(*mesh, request);
        }
        for (int c = 0; c < 3; ++c) {
            EXPECT_EQ(fixed.m_position[c], position[c]) << IntegratorName(integrator);
        }
        EXPECT_EQ(fixed.m_velocity[0], 0.25f) << IntegratorName(integrator);
    }
}

// The floor raises a node once, before the integrator: the explicit step then
// moves it by its velocity from before the contact (it ends below the floor,
// to be raised again next pass), the others from rest.
TEST(StagesTest, ANodeBelowTheFloorIsRaisedOncePerPass) {
    struct Case {
        Integrator integrator;
        float y; // after one pass from y = -2.3 falling at 1
    };
    for (const Case c : {Case{Integrator::Explicit, -2.1f}, Case{Integrator::Symplectic, -2.0f},
                         Case{Integrator::Implicit, -2.0f}, Case{Integrator::Projective, -2.0f}}) {
        auto mesh = Node(-2.3f, -1.0f);
        StepRequest request = Request(c.integrator, kH);
        request.floorHeight = -2.0f;
        const PassReport report = StepPass(*mesh, request);
        EXPECT_TRUE(report.Stable());
        EXPECT_FLOAT_EQ(mesh->m_nodes[0].m_position[1], c.y) << IntegratorName(c.integrator);
        EXPECT_EQ(mesh->m_nodes[0].m_velocity[1], 0.0f) << IntegratorName(c.integrator);
    }
}

// The external force and the weight enter one pass once each: the velocity a
// node at rest gains is h (F - m g) / m, and the external force is left as it was.
TEST(StagesTest, TheLoadsActOncePerPass) {
    for (const Integrator integrator : kAll) {
        auto mesh = Node(0.0f, 0.0f);
        mesh->m_nodes[0].m_externalForce.Set(0.4f, 1.0f, 0.0f);
        StepRequest request = Request(integrator, kH);
        request.gravity = 2.0f;
        StepPass(*mesh, request);
        const CNode& node = mesh->m_nodes[0];
        EXPECT_NEAR(node.m_velocity[0], kH * 0.4 / 0.5, 1e-6) << IntegratorName(integrator);
        EXPECT_NEAR(node.m_velocity[1], kH * (1.0 - 0.5 * 2.0) / 0.5, 1e-6)
            << IntegratorName(integrator);
        EXPECT_EQ(node.m_externalForce[0], 0.4f) << IntegratorName(integrator);
        EXPECT_EQ(node.m_externalForce[1], 1.0f) << IntegratorName(integrator);
    }
}

// The held pull replaces its node's external force once per pass, aimed from
// where the node is at the pass's start.
TEST(StagesTest, ThePullIsAimedOncePerPass) {
    for (const Integrator integrator : kAll) {
        auto mesh = Node(0.0f, 0.0f);
        mesh->m_nodes[0].m_externalForce.Set(7.0f, 7.0f, 7.0f);
        StepRequest request = Request(integrator, kH);
        request.pull = step::Pull{0, {1.0, 0.0, 0.0}, 2.0};
        StepPass(*mesh, request);
        const CNode& node = mesh->m_nodes[0];
        EXPECT_EQ(node.m_externalForce[0], 2.0f) << IntegratorName(integrator);
        EXPECT_EQ(node.m_externalForce[1], 0.0f) << IntegratorName(integrator);
        EXPECT_NEAR(node.m_velocity[0], kH * 2.0 / 0.5, 1e-6) << IntegratorName(integrator);
        const float x = node.m_position[0];
        StepPass(*mesh, request);
        EXPECT_EQ(node.m_externalForce[0], static_cast<float>(2.0 * (1.0 - x)))
            << IntegratorName(integrator);
    }
}

// Tearing and the guard close the pass: a spring stretched past the strain
// breaks in it, and a node gone non-finite is reported.
TEST(StagesTest, TearingAndTheGuardCloseThePass) {
    for (const Integrator integrator : kAll) {
        auto mesh = Lattice(2, 1, 1);
        mesh->m_nodes[1].m_position.Set(5.0f, -1.0f, -1.0f); // rest length 1
        StepRequest request = Request(integrator, kH);
        request.tearStrain = 0.5f;
        const PassReport torn = StepPass(*mesh, request);
        EXPECT_EQ(torn.springsTorn, 1) << IntegratorName(integrator);
        EXPECT_TRUE(torn.Stable());
        mesh->m_nodes[0].m_velocity.Set(std::numeric_limits<float>::infinity(), 0.0f, 0.0f);
        EXPECT_EQ(StepPass(*mesh, request).nonFiniteNode, std::optional<std::int32_t>(0))
            << IntegratorName(integrator);
    }
}
