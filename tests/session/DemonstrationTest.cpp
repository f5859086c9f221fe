/*
 * Runs the rotation, crash and gall bladder demonstrations against hosts without a window and
 * checks the parameters, mesh, floor, time and forces they leave behind. The rotation is started
 * from several prepared states, since its result must not depend on what ran before. Expected
 * positions come from a separate lattice, built from the host's parameters after the demonstration
 * and then turned or stepped by the test itself, and are compared exactly. A recording host checks
 * the order of the calls and how many nodes carry a force at each redraw.
 */
#include "HeadlessDemoHost.h"
#include "SceneTestSupport.h"
#include "network/Mesh.h"
#include "session/scenes/Demonstrations.h"

#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

// Reads only sizes, mass and spring values from the parameters. The caller owns the result, so
// stepping or turning it leaves the host's mesh alone.
std::unique_ptr<CMesh> FreshLattice(const SimulationParameters& p) {
    auto mesh = std::make_unique<CMesh>(p.sizeX, p.sizeY, p.sizeZ, p.nodeMass);
    mesh->BuildLattice(p.diagonalSprings, p.springConstant, p.damping, p.preTension);
    return mesh;
}

// Passes on a mesh without nodes, so the caller checks the node count as well.
void ExpectNoExternalForce(CMesh& mesh) {
    for (int n = 0; n < mesh.m_nodeCount; ++n) {
        const CVector& f = mesh.Nodes()[n].m_externalForce;
        EXPECT_EQ(f[0], 0.0f) << "node " << n;
        EXPECT_EQ(f[1], 0.0f) << "node " << n;
        EXPECT_EQ(f[2], 0.0f) << "node " << n;
    }
}

// Starting states a demonstration must not depend on.
enum class Start { Defaults, AfterCrash, SmallStepNoDiagonals, FileMesh };

// Leaves the host in the chosen state. The scratch directory is used only for FileMesh and must
// outlive the read.
void Prepare(HeadlessDemoHost& host, Start start, const ScratchDir& scratch) {
    switch (start) {
    case Start::Defaults:
        break;
    case Start::AfterCrash:
        // Leaves a floor, loaded nodes and a time other than zero, all of which the rotation has
        // to clear.
        SetUpCrashDemo(host);
        host.SetSimulationTime(12.5f);
        break;
    case Start::SmallStepNoDiagonals:
        host.EditParameters([](SimulationParameters& p) {
            p.timeIncrement = 0.05f;
            p.diagonalSprings = false;
            p.sizeX = 7;
        });
        // The lattice is built after the edit so that it takes the new sizes and springs.
        host.InitLattice();
        host.BuildFloorList(-1.0f);
        break;
    case Start::FileMesh: {
        // A failed read leaves a mesh without nodes.
        const auto path = scratch.Path() / "bad.dat";
        // The temporary stream is closed at the end of this statement, so the text is on disk
        // before the host opens the file.
        std::ofstream(path) << "MESH_DEFINITION\nNODES 0\n";
        host.OpenDocument(path.string());
        EXPECT_EQ(host.Mesh()->m_nodeCount, 0);
    } break;
    }
}

class RotationDemo : public testing::TestWithParam<Start> {};

TEST_P(RotationDemo, EndsWithTurnedForceFreeCubeAndSeventySteps) {
    const ScratchDir scratch("gelvora-rotation");
    HeadlessDemoHost host;
    Prepare(host, GetParam(), scratch);
    // A copy, because the demonstration edits the host's parameters and a reference would compare
    // them with themselves.
    const SimulationParameters before = host.Parameters();

    RunRotationDemo(host);

    const SimulationParameters& p = host.Parameters();
    EXPECT_EQ(p.sizeX, 3);
    EXPECT_EQ(p.sizeY, 3);
    EXPECT_EQ(p.sizeZ, 3);
    EXPECT_TRUE(p.diagonalSprings);
    EXPECT_EQ(p.damping, 0.1f);
    EXPECT_EQ(p.springConstant, 1.5f);
    EXPECT_EQ(p.preTension, 0.0f);
    // Mass, time step and minimum force are not part of the scene and keep the values they had
    // before it.
    EXPECT_EQ(p.nodeMass, before.nodeMass);
    EXPECT_EQ(p.timeIncrement, before.timeIncrement);
    EXPECT_EQ(p.minNodeForce, before.minNodeForce);

    CMesh& mesh = *host.Mesh();
    ASSERT_TRUE(mesh.m_isLattice);
    EXPECT_EQ(mesh.m_nodeCount, 27);
    EXPECT_FALSE(host.FloorHeight().has_value());

    // Added up in float, one step at a time, because 70 times the increment may round differently
    // and the comparison is exact. Starting at zero also shows that an earlier time, such as 12.5
    // after the crash, is discarded.
    float expectedTime = 0.0f;
    for (int i = 0; i < 70; ++i) {
        expectedTime += p.timeIncrement;
    }
    EXPECT_EQ(host.SimulationTime(), expectedTime);
    ExpectNoExternalForce(mesh);

    // The corners were pushed apart in opposite directions.
    const auto fresh = FreshLattice(p);
    // Node 26 is the last of the 27 and lies opposite node 0. Its push is (f, -f, f), hence larger
    // x, smaller y and larger z than in the untouched lattice.
    const CVector& far = mesh.Nodes()[26].m_position;
    const CVector& freshFar = fresh->Nodes()[26].m_position;
    EXPECT_GT(far[0], freshFar[0]);
    EXPECT_LT(far[1], freshFar[1]);
    EXPECT_GT(far[2], freshFar[2]);
    // The forces are gone but the motion is not: the cube is left moving.
    EXPECT_GT(mesh.Nodes()[26].m_velocity.Norm(), 0.0);
}

INSTANTIATE_TEST_SUITE_P(FromAnyStart, RotationDemo,
                         testing::Values(Start::Defaults, Start::AfterCrash,
                                         Start::SmallStepNoDiagonals, Start::FileMesh));

// Replays the demonstration by hand: growing opposite forces on nodes 26 and
// 0, set before each plain step. Positions must agree exactly.
TEST(RotationDemo, MatchesStepByStepReplay) {
    HeadlessDemoHost host;
    RunRotationDemo(host);

    const SimulationParameters& p = host.Parameters();
    const auto replay = FreshLattice(p);
    for (int i = 0; i < 70; ++i) {
        // Runs from 0 at i = 0 to about 0.345 at i = 69.
        const float f = 0.005f * static_cast<float>(i);
        replay->Nodes()[26].m_externalForce.Set(f, -f, f);
        replay->Nodes()[0].m_externalForce.Set(-f, f, -f);
        replay->Step(p.timeIncrement, p.minNodeForce);
    }
    for (int n = 0; n < 27; ++n) {
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_EQ(host.Mesh()->Nodes()[n].m_position[axis], replay->Nodes()[n].m_position[axis])
                << "node " << n << " axis " << axis;
            EXPECT_EQ(host.Mesh()->Nodes()[n].m_velocity[axis], replay->Nodes()[n].m_velocity[axis])
                << "node " << n << " axis " << axis;
        }
    }
}

TEST(CrashDemo, TiltedCubeAboveFloorWithDownwardForces) {
    HeadlessDemoHost host;
    // Size, diagonals and pre-tension are set to values the scene must overwrite; mass, time step
    // and minimum force to values it must keep.
    host.EditParameters([](SimulationParameters& p) {
        p.nodeMass = 0.5f;
        p.timeIncrement = 0.02f;
        p.minNodeForce = 0.01f;
        p.sizeX = 2;
        p.diagonalSprings = false;
        p.preTension = 0.2f;
    });
    host.SetSimulationTime(3.0f);

    SetUpCrashDemo(host);

    const SimulationParameters& p = host.Parameters();
    EXPECT_EQ(p.sizeX, 4);
    EXPECT_EQ(p.sizeY, 4);
    EXPECT_EQ(p.sizeZ, 4);
    EXPECT_TRUE(p.diagonalSprings);
    EXPECT_EQ(p.springConstant, 3.5f);
    EXPECT_EQ(p.damping, 0.4f);
    EXPECT_EQ(p.preTension, 0.0f);
    EXPECT_EQ(p.nodeMass, 0.5f);
    EXPECT_EQ(p.timeIncrement, 0.02f);
    EXPECT_EQ(p.minNodeForce, 0.01f);

    EXPECT_EQ(host.SimulationTime(), 0.0f);
    ASSERT_TRUE(host.FloorHeight().has_value());
    EXPECT_EQ(*host.FloorHeight(), -2.01f);

    CMesh& mesh = *host.Mesh();
    ASSERT_EQ(mesh.m_nodeCount, 64);
    // Built from the parameters the scene left, so it has the same 4 x 4 x 4 nodes before it is
    // turned.
    const auto expected = FreshLattice(p);
    expected->Rotate(30.0f, 30.0f, 30.0f);
    for (int n = 0; n < 64; ++n) {
        const CNode& node = mesh.Nodes()[n];
        EXPECT_EQ(node.m_mass, 0.5f);
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_EQ(node.m_position[axis], expected->Nodes()[n].m_position[axis]);
        }
        EXPECT_EQ(node.m_externalForce[0], 0.0f);
        EXPECT_EQ(node.m_externalForce[1], -0.1f);
        EXPECT_EQ(node.m_externalForce[2], 0.0f);
    }
}

TEST(CrashDemo, KeepsAnExistingFloorAndRotationRemovesIt) {
    HeadlessDemoHost host;
    host.BuildFloorList(-1.5f);
    SetUpCrashDemo(host);
    // The second run meets the floor at -1.5 again and must not replace it with the default of
    // -2.01.
    SetUpCrashDemo(host);
    ASSERT_TRUE(host.FloorHeight().has_value());
    EXPECT_EQ(*host.FloorHeight(), -1.5f);

    RunRotationDemo(host);
    EXPECT_FALSE(host.FloorHeight().has_value());
    SetUpCrashDemo(host);
    EXPECT_EQ(*host.FloorHeight(), -2.01f);
}

// The order of the host calls, and how many nodes carry a force at each
// redraw: Crash sets its forces after its redraw, the gall bladder before.
TEST(DemoCallOrder, FollowsEachScene) {
    // One row per scene; forcedAtRedraw holds one count for each redraw, in order.
    struct Case {
        const char* name;
        void (*run)(DemoHost&);
        std::vector<std::string> calls;
        std::vector<int> forcedAtRedraw;
        int forcedAtEnd;
    };
    // Crash ends with all 64 nodes loaded but none at its redraw. The gall bladder scene loads two
    // nodes even when its file cannot be opened.
    const std::vector<Case> cases = {
        {"crash",
         [](DemoHost& h) { SetUpCrashDemo(h); },
         {"InitLattice", "BuildFloorList", "RequestRedraw"},
         {0},
         64},
        {"gall bladder, missing file",
         [](DemoHost& h) { SetUpGallBladderDemo(h, "/nonexistent-dir/gall.dat"); },
         {"StopWorker", "OpenDocument", "DeleteFloorList", "RequestRedraw"},
         {2},
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new host for each case keeps the recorded calls apart.
        RecordingHost host;
        c.run(host);
        EXPECT_EQ(host.m_calls, c.calls);
        EXPECT_EQ(host.m_forcedNodesAtRedraw, c.forcedAtRedraw);
        EXPECT_EQ(host.ForcedNodes(), c.forcedAtEnd);
    }
}

TEST(DemoCallOrder, RotationRedrawsAfterEveryPass) {
    RecordingHost host;
    RunRotationDemo(host);
    // InitLattice, DeleteFloorList and 70 redraws, one per pass. The assertion also protects the
    // indexing below.
    ASSERT_EQ(host.m_calls.size(), 72u);
    EXPECT_EQ(host.m_calls[0], "InitLattice");
    EXPECT_EQ(host.m_calls[1], "DeleteFloorList");
    // Pass 0 pushes with zero force; from pass 1 on both corners carry one.
    EXPECT_EQ(host.m_forcedNodesAtRedraw.front(), 0);
    EXPECT_EQ(host.m_forcedNodesAtRedraw.back(), 2);
    // The forces are cleared after the last redraw, which still saw two loaded nodes.
    EXPECT_EQ(host.ForcedNodes(), 0);
}

} // namespace
