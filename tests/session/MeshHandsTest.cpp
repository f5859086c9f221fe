// The hands on a mesh: a pull that follows its node and gives the force back
// when it ends, one that dies with its mesh, the region a grab radius takes
// along, and the pin toggle.
#include "session/MeshHands.h"

#include "network/Mesh.h"
#include "network/cut/Cut.h"
#include "network/step/GrabRegion.h"
#include "session/Session.h"

#include <cmath>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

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

// A 5 x 5 x 5 lattice, 0.4 apart from -1 to 0.6, held at its centre node.
constexpr int kSide = 5;
constexpr double kSpacing = 0.4;
constexpr int kCentre = 2 + (2 + 2 * kSide) * kSide;
int NodeAt(int i, int j, int k) {
    return i + (j + k * kSide) * kSide;
}

struct GrabCase {
    const char* what;
    float radius;    // model units
    bool cutAtXZero; // springs crossing x = 0 (beside the centre) removed before the grab
    int taken;       // nodes taken along with the held one
};

// Each node's force after the aim: the held node's as ever, a taken one's the
// blend of its force before and the pull by its weight, any other unchanged.
// Letting go gives every node its force back.
TEST(MeshHands, AGrabRadiusTakesTheJoinedNodesWithinItByTheirWeight) {
    const GrabCase cases[] = {
        {"radius 0: the node alone, as before", 0.0f, false, 0},
        {"within one and a half spacings: 6 sides and 12 edges", 0.6f, false, 18},
        {"wider than the body: every node", 10.0f, false, kSide * kSide * kSide - 1},
        {"a cut body: nothing across the cut", 10.0f, true, 3 * kSide * kSide - 1},
    };
    for (const GrabCase& c : cases) {
        SCOPED_TRACE(c.what);
        CMesh mesh(kSide, kSide, kSide, 0.2f);
        mesh.BuildLattice(true, 1.0f, 0.1f, 0.0f);
        if (c.cutAtXZero) {
            CutPlane plane;
            plane.point[0] = 0.0;
            plane.normal[0] = 1.0;
            plane.normal[2] = 0.0;
            ASSERT_GT(CutByPlane(mesh, plane), 0);
        }
        // A taken node keeps (1 - w) of its own force; one across the cut all of it.
        const int withForce[] = {NodeAt(3, 2, 2), NodeAt(2, 3, 2)};
        for (const int n : withForce) {
            mesh.Nodes()[n].m_externalForce.Set(0.0f, 0.5f, 0.0f);
        }
        CMeshHands hands;
        ASSERT_TRUE(hands.StartPull(mesh, kCentre, c.radius));
        const CVectorView& held = mesh.Nodes()[kCentre].m_position;
        const CMeshHands::Point3 target{held[0] + 1.0, held[1], held[2]}; // one unit along x
        hands.AimPull(mesh, target);

        int taken = 0;
        const double r2 = double(c.radius) * double(c.radius);
        for (int k = 0; k < kSide; ++k) {
            for (int j = 0; j < kSide; ++j) {
                for (int i = 0; i < kSide; ++i) {
                    const int n = NodeAt(i, j, k);
                    const CVectorView& f = mesh.Nodes()[n].m_externalForce;
                    const float ownY = (n == withForce[0] || n == withForce[1]) ? 0.5f : 0.0f;
                    const double d2 =
                        kSpacing * kSpacing *
                        double((i - 2) * (i - 2) + (j - 2) * (j - 2) + (k - 2) * (k - 2));
                    if (n == kCentre) { // target - position, no weight
                        const CVectorView& p = mesh.Nodes()[n].m_position;
                        EXPECT_EQ(f[0], static_cast<float>(target[0] - double(p[0])));
                        EXPECT_EQ(f[1], static_cast<float>(target[1] - double(p[1])));
                        continue;
                    }
                    const bool inside = d2 < r2 && !(c.cutAtXZero && i > 2);
                    if (!inside) {
                        EXPECT_EQ(f[0], 0.0f) << i << j << k;
                        EXPECT_EQ(f[1], ownY) << i << j << k;
                        continue;
                    }
                    ++taken;
                    const double w = (1.0 - d2 / r2) * (1.0 - d2 / r2);
                    // Its target is the held one's moved by its offset: one unit along x too.
                    EXPECT_NEAR(f[0], w, 1e-6) << i << j << k;
                    EXPECT_NEAR(f[1], (1.0 - w) * ownY, 1e-6) << i << j << k;
                    EXPECT_NEAR(f[2], 0.0, 1e-6) << i << j << k;
                }
            }
        }
        EXPECT_EQ(taken, c.taken);

        EXPECT_TRUE(hands.EndPull(&mesh));
        for (int n = 0; n < mesh.m_nodeCount; ++n) {
            const float ownY = (n == withForce[0] || n == withForce[1]) ? 0.5f : 0.0f;
            EXPECT_EQ(mesh.Nodes()[n].m_externalForce[0], 0.0f) << n;
            EXPECT_EQ(mesh.Nodes()[n].m_externalForce[1], ownY) << n;
        }
    }
}

// The weight: 1 at the held node, 0 from the rim on, without slope at either end.
TEST(MeshHands, TheGrabWeightFallsSmoothlyToTheRim) {
    EXPECT_EQ(GrabWeight(0.0, 2.0), 1.0);
    EXPECT_EQ(GrabWeight(1.0, 2.0), 0.5625); // d = r / 2: (1 - 1/4)^2
    EXPECT_EQ(GrabWeight(4.0, 2.0), 0.0);
    EXPECT_EQ(GrabWeight(9.0, 2.0), 0.0);
    EXPECT_LT(1.0 - GrabWeight(1e-6, 2.0), 1e-6);
    EXPECT_LT(GrabWeight(4.0 * (1.0 - 1e-4), 2.0), 1e-7);
    EXPECT_EQ(GrabWeight(std::nan(""), 2.0), 0.0);
}

// A pulled region steps the same bits at any thread count, and draws out the
// body around the hand where the node alone draws out a spike.
TEST(MeshHands, APulledRegionStepsAlikeAtAnyThreadCountAndMovesItsNeighbours) {
    // The 9 x 9 x 9 lattice's nodes lie 2/9 apart; the node held is the
    // middle of its +x side, the one beside it one spacing along y.
    const int held = 8 + (4 + 4 * 9) * 9;
    const int beside = 8 + (5 + 4 * 9) * 9;
    const auto run = [&](int threads, float radius) {
        CSession world;
        SimulationParameters p;
        p.sizeX = p.sizeY = p.sizeZ = 9;
        world.Submit(command::ReplaceBody{command::LatticeBody{p}});
        world.SetStepThreads(threads);
        EXPECT_TRUE(world.StartPull(held, radius));
        world.Submit(command::AimPull{CSession::Point3{2.0, 0.0, 0.0}});
        for (int pass = 0; pass < 30; ++pass) {
            world.RunPass();
        }
        return world.NodePositions();
    };
    const std::vector<CSession::Point3> one = run(1, 0.6f);
    EXPECT_EQ(run(4, 0.6f), one);
    const std::vector<CSession::Point3> alone = run(1, 0.0f);
    const double start = 8.0 / 4.5 - 1.0;
    EXPECT_GT(one[beside][0] - start, 2.0 * (alone[beside][0] - start));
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
