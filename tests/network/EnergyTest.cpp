#include "network/Energy.h"

#include "network/Mesh.h"
#include "network/Spring.h"
#include "network/integrate/StepRequest.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <random>
#include <vector>

namespace {

// The rest length is stored as float, so sums built on it carry its rounding.
constexpr double kFloatRest = 1e-6;
// The mass 0.2 as the node stores it.
constexpr double kMass02 = static_cast<double>(0.2f);

// Two nodes, a unit apart on x, joined by one spring of k = 1.5 with
// pre-tension 0.2: rest length 0.8, so the spring starts stretched by 0.2.
class TwoNodeSpring : public ::testing::Test {
protected:
    TwoNodeSpring() : mesh(2, 1, 1, 1.0f) {
        first().m_position.Set(0, 0, 0);
        second().m_position.Set(1, 0, 0);
        first().ConnectTo(second(), 1.5f, 0.4f, 0.2f);
        first().m_mass = 0.5f;
        second().m_mass = 0.2f;
    }
    CNode& first() { return mesh.Nodes()[0]; }
    CNode& second() { return mesh.Nodes()[1]; }

    CMesh mesh;
};

} // namespace

TEST_F(TwoNodeSpring, SumsByHand) {
    first().m_velocity.Set(1, 2, 2); // |v|^2 = 9
    second().m_velocity.Set(0, 0, -1);

    MeshEnergy energy = ComputeEnergy(mesh);
    EXPECT_DOUBLE_EQ(energy.kinetic, 0.5 * 0.5 * 9 + 0.5 * kMass02); // 2.35
    EXPECT_NEAR(energy.spring, 0.5 * 1.5 * 0.2 * 0.2, kFloatRest);   // 0.03, counted once
    EXPECT_DOUBLE_EQ(energy.Total(), energy.kinetic + energy.spring);

    // Compressed along a different axis: length 0.5, short of 0.8 by 0.3.
    second().m_position.Set(0, 0, -0.5f);
    energy = ComputeEnergy(mesh);
    EXPECT_NEAR(energy.spring, 0.5 * 1.5 * 0.3 * 0.3, kFloatRest); // 0.0675

    // A fixed node keeps its stored velocity but does not move.
    first().m_fixed = true;
    EXPECT_DOUBLE_EQ(ComputeEnergy(mesh).kinetic, 0.5 * kMass02);
}

TEST_F(TwoNodeSpring, AtRestLengthAndStillIsZero) {
    second().m_position.Set(0.8f, 0, 0);
    const MeshEnergy energy = ComputeEnergy(mesh);
    EXPECT_EQ(energy.kinetic, 0.0);
    EXPECT_NEAR(energy.spring, 0.0, 1e-14);
}

TEST(EnergyTest, EmptyMeshHasNone) {
    const CMesh empty(0, 0, 0, 1.0f);
    EXPECT_EQ(ComputeEnergy(empty).Total(), 0.0);
}

namespace {
// The sums written over the node and spring objects: nodes in index order,
// each spring at its first end in list order.
MeshEnergy EnergyOfTheObjects(const CMesh& mesh) {
    MeshEnergy energy;
    for (int n = 0; n < mesh.m_nodeCount; ++n) {
        const CNode& node = mesh.Nodes()[n];
        if (!node.m_fixed) {
            double sum = 0.0;
            for (int axis = 0; axis < 3; ++axis) {
                sum += double(node.m_velocity[axis]) * double(node.m_velocity[axis]);
            }
            energy.kinetic += 0.5 * node.m_mass * sum;
        }
        for (std::size_t e = 0; e < node.m_springs.size(); ++e) {
            if (node.m_springSigns[e] < 0.0f) {
                continue;
            }
            const CSpring& spring = *node.m_springs[e];
            double squaredLength = 0.0;
            for (int axis = 0; axis < 3; ++axis) {
                const double d =
                    double(node.m_position[axis]) - double(spring.m_node2->m_position[axis]);
                squaredLength += d * d;
            }
            const double stretch = std::sqrt(squaredLength) - spring.m_restLength;
            energy.spring += 0.5 * spring.m_springConstant * stretch * stretch;
        }
    }
    return energy;
}
} // namespace

// The same bits as the sums over the objects, in their order, while the
// mesh moves, is re-parameterised and changes its connections.
TEST(EnergyTest, SameBitsAsTheSumsOverTheObjects) {
    CMesh mesh(7, 6, 5, 0.2f);
    mesh.BuildLattice(true, 1.5f, 0.4f, 0.1f);
    std::mt19937 random(7);
    std::uniform_int_distribution<int> anyNode(0, mesh.m_nodeCount - 1);
    for (int n = 0; n < 40; ++n) {
        const int a = anyNode(random);
        const int b = anyNode(random);
        mesh.m_nodes[a].ConnectTo(mesh.m_nodes[b], 0.7f, 0.1f, 0.05f);
    }
    mesh.m_nodes[0].m_externalForce.Set(0.4f, -0.3f, 0.2f);
    for (int n = 0; n < mesh.m_nodeCount; n += 9) {
        mesh.m_nodes[n].m_fixed = true;
    }
    for (int step = 0; step < 12; ++step) {
        if (step == 5) {
            mesh.SetParameters(0.3f, 2.0f, 0.3f, 0.0f);
            mesh.m_nodes[17].DetachSprings();
        }
        mesh.StepWithFloor(0.1f, 0.05f, -1.0f);
        const MeshEnergy flat = ComputeEnergy(mesh);
        const MeshEnergy objects = EnergyOfTheObjects(mesh);
        EXPECT_EQ(std::bit_cast<std::uint64_t>(flat.kinetic),
                  std::bit_cast<std::uint64_t>(objects.kinetic))
            << step;
        EXPECT_EQ(std::bit_cast<std::uint64_t>(flat.spring),
                  std::bit_cast<std::uint64_t>(objects.spring))
            << step;
        EXPECT_GT(flat.spring, 0.0);
    }
}

// The weight's potential is m g y over the free nodes, zero at y = 0, and
// enters the total; without gravity it is exactly zero.
TEST_F(TwoNodeSpring, GravitationalPotentialIsMassTimesGravityTimesHeight) {
    first().m_position.Set(0, 2, 0);
    second().m_position.Set(1, -1, 0);
    EXPECT_EQ(ComputeEnergy(mesh).gravitational, 0.0);
    const MeshEnergy energy = ComputeEnergy(mesh, 9.81f);
    const double g = 9.81f;
    EXPECT_DOUBLE_EQ(energy.gravitational, 0.5 * g * 2 - kMass02 * g * 1);
    EXPECT_DOUBLE_EQ(energy.Total(), energy.kinetic + energy.spring + energy.gravitational);
    first().m_fixed = true;
    EXPECT_DOUBLE_EQ(ComputeEnergy(mesh, 9.81f).gravitational, -kMass02 * g);
}

// A lattice dropped under gravity with drag onto the floor: its total
// falls and settles.
TEST(EnergyTest, ADroppedBodyLosesEnergyAndSettles) {
    CMesh mesh(3, 3, 3, 0.2f);
    mesh.BuildLattice(true, 1.5f, 0.4f, 0.0f);
    StepRequest request;
    request.integrator = Integrator::Implicit;
    request.timeIncrement = 0.1f;
    request.gravity = 9.81f;
    request.drag = 0.3f;
    request.floorHeight = -2.0f;
    const double start = ComputeEnergy(mesh, request.gravity).Total();
    double last = start;
    std::vector<double> totals;
    for (int step = 0; step < 400; ++step) {
        mesh.Advance(request);
        const double total = ComputeEnergy(mesh, request.gravity).Total();
        totals.push_back(total);
        last = total;
    }
    // It fell by about its weight times 2 (from y = 0..1 down to -2), less
    // what the springs hold compressed.
    EXPECT_LT(last, start - 1.0);
    const double settled = totals.back();
    for (std::size_t i = totals.size() - 50; i < totals.size(); ++i) {
        EXPECT_NEAR(totals[i], settled, 1e-5 * std::fabs(settled)) << i;
    }
}
