#include "network/Energy.h"

#include "network/Mesh.h"

#include <gtest/gtest.h>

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
