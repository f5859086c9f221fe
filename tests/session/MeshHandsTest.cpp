// The hands on a mesh: a pull that follows its node and gives the force back
// when it ends, one that dies with its mesh, and the pin toggle.
#include "session/MeshHands.h"

#include "network/Mesh.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

std::unique_ptr<CMesh> Lattice() {
    auto mesh = std::make_unique<CMesh>(2, 2, 2, 0.2f);
    mesh->BuildLattice(false, 1.0f, 0.1f, 0.0f);
    return mesh;
}

TEST(MeshHands, APullFollowsItsNodeAndEndsWithTheForceBefore) {
    const auto owned = Lattice();
    CMesh& mesh = *owned;
    CNode& node = mesh.Nodes()[3];
    node.m_externalForce.Set(0.25f, 0.0f, -0.5f);
    CMeshHands hands;
    ASSERT_TRUE(hands.StartPull(mesh, 3));
    EXPECT_EQ(hands.PulledNode(&mesh), 3);

    const CMeshHands::Point3 start{node.m_position[0], node.m_position[1], node.m_position[2]};
    const CMeshHands::Point3 target{start[0] + 1.0, start[1] - 0.5, start[2]};
    hands.AimPull(mesh, target);
    const CMeshHands::Point3 expected =
        CMeshHands::PullForce(CMeshHands::kPullStiffness, target, start);
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_EQ(node.m_externalForce[axis], static_cast<float>(expected[axis]));
    }
    // The node moved: the same target pulls from where it is now.
    node.m_position.Set(node.m_position[0] + 0.5f, node.m_position[1], node.m_position[2]);
    hands.ApplyPull(mesh);
    EXPECT_EQ(node.m_externalForce[0], static_cast<float>(target[0] - node.m_position[0]));

    EXPECT_TRUE(hands.EndPull(&mesh));
    EXPECT_EQ(node.m_externalForce[0], 0.25f);
    EXPECT_EQ(node.m_externalForce[2], -0.5f);
    EXPECT_FALSE(hands.PulledNode(&mesh));
    EXPECT_FALSE(hands.EndPull(&mesh)); // nothing held any more
}

TEST(MeshHands, APullEndsWithItsMeshAndNeverTouchesAnother) {
    const auto ownedFirst = Lattice();
    const auto ownedSecond = Lattice();
    CMesh& first = *ownedFirst;
    CMesh& second = *ownedSecond;
    CMeshHands hands;
    EXPECT_FALSE(hands.StartPull(first, 8)); // no such node
    EXPECT_FALSE(hands.StartPull(first, -1));
    ASSERT_TRUE(hands.StartPull(first, 1));
    EXPECT_FALSE(hands.PulledNode(&second));
    hands.ApplyPull(second);
    hands.AimPull(second, {5.0, 5.0, 5.0}); // the pull is let go
    EXPECT_FALSE(hands.PulledNode(&first));
    for (int n = 0; n < second.m_nodeCount; ++n) {
        EXPECT_EQ(second.Nodes()[n].m_externalForce.Norm(), 0.0);
    }
}

TEST(MeshHands, ThePinTogglesOnlyExistingNodes) {
    const auto owned = Lattice();
    CMesh& mesh = *owned;
    EXPECT_TRUE(CMeshHands::TogglePin(mesh, 7));
    EXPECT_TRUE(mesh.Nodes()[7].m_fixed);
    EXPECT_TRUE(CMeshHands::TogglePin(mesh, 7));
    EXPECT_FALSE(mesh.Nodes()[7].m_fixed);
    EXPECT_FALSE(CMeshHands::TogglePin(mesh, 8));
}

} // namespace
