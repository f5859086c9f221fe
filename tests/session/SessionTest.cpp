// The session: one pass is the step the runner and the window both take (bit
// for bit), the time is the single-precision sum of the increments, a
// replaced mesh starts afresh (also when memory runs out), and the energy
// sums are computed only while someone wants the curve.
#include "session/Session.h"

#include "network/LatticeFromParameters.h"
#include "network/cut/Tear.h"
#include "network/step/StepPass.h"
#include "session/commands/EditParameters.h"

#include <bit>
#include <cmath>
#include <gtest/gtest.h>
#include <new>
#include <vector>

namespace {

// Compares states by bit pattern, so a single rounding difference fails a test and 0.0 differs
// from -0.0. Each node adds six words, position and velocity in turn for each axis, which makes
// 384 for a lattice of 64 nodes. Springs, forces and pins are not included, so a difference there
// shows only once a later step has moved the nodes.
std::vector<std::uint32_t> StateBits(const CMesh& mesh) {
    std::vector<std::uint32_t> bits;
    for (std::int32_t n = 0; n < mesh.m_nodeCount; ++n) {
        const CNode& node = mesh.Nodes()[n];
        for (int axis = 0; axis < 3; ++axis) {
            bits.push_back(std::bit_cast<std::uint32_t>(node.m_position[axis]));
            bits.push_back(std::bit_cast<std::uint32_t>(node.m_velocity[axis]));
        }
    }
    return bits;
}

// Asks with revision 0, as a reader that has seen nothing yet; the result stays empty when the
// history hands over no samples.
std::vector<EnergySample> Curve(const CSession& session) {
    std::uint64_t revision = 0;
    std::vector<EnergySample> samples;
    session.EnergyHistory().CopyIfChanged(revision, samples);
    return samples;
}

TEST(Session, APassIsTheStepWithTheFloorAndTheTimeIsTheFloatSum) {
    CSession session;
    EditParameters(session, [](SimulationParameters& p) { p.timeIncrement = 0.1f; });
    session.Submit(command::ReplaceBody{command::LatticeBody{session.CurrentParameters()}});
    auto reference = NewLatticeFrom(session.Parameters());
    session.Submit(command::SetNodeForce{5, {0.0f, -0.3f, 0.1f}});
    reference->Nodes()[5].m_externalForce.Set(0.0f, -0.3f, 0.1f);
    float time = 0.0f;
    for (int pass = 0; pass < 25; ++pass) {
        const CSession::PassResult result = session.RunPass();
        EXPECT_TRUE(result.stable);
        EXPECT_EQ(result.timeIncrement, 0.1f);
        reference->StepWithFloor(0.1f, session.Parameters().minNodeForce, -2.0f);
        time += 0.1f;
    }
    EXPECT_EQ(StateBits(*session.Mesh()), StateBits(*reference));
    EXPECT_EQ(std::bit_cast<std::uint32_t>(session.SimulationTime()),
              std::bit_cast<std::uint32_t>(time));
    EXPECT_EQ(session.PassCount(), 25);
    EXPECT_TRUE(session.Dirty());
}

TEST(Session, APassTearsTheOverstretchedSpringsAfterItsStep) {
    for (const float strain : {SimulationParameters{}.tearStrain, 0.15f}) {
        CSession session;
        session.Submit(command::SetTearStrain{strain});
        session.Submit(command::ReplaceBody{command::LatticeBody{session.CurrentParameters()}});
        auto reference = NewLatticeFrom(session.Parameters());
        // A hard pull on a corner.
        session.Submit(command::SetNodeForce{63, {2.0f, 2.0f, 2.0f}});
        reference->Nodes()[63].m_externalForce.Set(2.0f, 2.0f, 2.0f);
        std::int64_t torn = 0;
        std::int64_t expected = 0;
        for (int pass = 0; pass < 30; ++pass) {
            torn += session.RunPass().springsTorn;
            reference->StepWithFloor(0.1f, session.Parameters().minNodeForce, -2.0f);
            expected += TearOverstretchedSprings(*reference, strain);
        }
        EXPECT_EQ(torn, expected) << strain;
        EXPECT_EQ(torn > 0, strain < 1.0f) << strain;
        EXPECT_EQ(StateBits(*session.Mesh()), StateBits(*reference)) << strain;
    }
}

TEST(Session, ANonFinitePassIsUnstableAndLeavesThePictureAsItWas) {
    CSession session;
    session.ReplaceMesh([&] { return NewLatticeFrom(session.Parameters()); });
    session.Mesh()->Nodes()[9].m_velocity.Set(0.0f, std::nanf(""), 0.0f);
    EXPECT_EQ(FirstNonFiniteNode(*session.Mesh()), 9);
    session.Dirty() = false;
    EXPECT_FALSE(session.RunPass(CSession::PassFloor::None).stable);
    EXPECT_FALSE(session.Dirty());
}

TEST(Session, AReplacedMeshStartsAtTimeZeroAndAFailedOneLeavesAnEmptyMesh) {
    CSession session;
    session.ReplaceMesh([&] { return NewLatticeFrom(session.Parameters()); });
    session.RunPass();
    session.Dirty() = false;
    const CMesh* old = session.Mesh();
    const CMesh* seenOld = old;
    ASSERT_TRUE(session.ReplaceMesh([&] {
        seenOld = session.Mesh(); // the old mesh is gone before the new one is made
        return NewLatticeFrom(session.Parameters());
    }));
    EXPECT_EQ(seenOld, nullptr);
    EXPECT_EQ(session.SimulationTime(), 0.0f);
    EXPECT_TRUE(session.Dirty());

    EXPECT_FALSE(session.ReplaceMesh([]() -> std::unique_ptr<CMesh> { throw std::bad_alloc(); }));
    ASSERT_NE(session.Mesh(), nullptr);
    EXPECT_EQ(session.Mesh()->m_nodeCount, 0);
    EXPECT_TRUE(session.RunPass().stable); // a pass on no nodes only advances the time
}

// With a keeper, each mesh the session lets go of (replaced, reset, a body
// added) reaches it whole, its storage untouched, instead of being destroyed.
TEST(Session, AKeeperTakesEveryMeshTheSessionLetsGoOf) {
    CSession session;
    std::vector<std::unique_ptr<CMesh>> kept;
    session.SetMeshKeeper([&](std::unique_ptr<CMesh> mesh) { kept.push_back(std::move(mesh)); });
    session.ReplaceMesh([&] { return NewLatticeFrom(session.Parameters()); });
    EXPECT_TRUE(kept.empty()); // a new session holds no mesh
    session.KeepStart();
    session.RunPass();
    const CMesh* first = session.Mesh();
    const std::vector<std::uint32_t> before = StateBits(*first);
    BodyRequest request;
    request.source = BodySource::Lattice(2, 2, 2);
    request.parameters = session.Parameters();
    request.aboveOthers = true;
    ASSERT_EQ(session.AddBody(request).error, "");
    ASSERT_TRUE(session.ResetToStart());
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept[0].get(), first);
    EXPECT_EQ(StateBits(*kept[0]), before);
    EXPECT_EQ(kept[1]->m_nodeCount, first->m_nodeCount + 8);
}

// The run's thread count reaches every mesh the session holds: one there
// when it is set, one replaced, one with a body added, a compared copy and a reset one.
TEST(Session, EveryMeshTakenKeepsTheChosenStepThreads) {
    CSession session;
    session.ReplaceMesh([&] { return NewLatticeFrom(session.Parameters()); });
    session.SetStepThreads(3);
    EXPECT_EQ(session.Mesh()->StepThreads(), 3);
    session.ReplaceMesh([&] { return NewLatticeFrom(session.Parameters()); });
    EXPECT_EQ(session.Mesh()->StepThreads(), 3);
    BodyRequest request;
    request.source = BodySource::Lattice(2, 2, 2);
    request.parameters = session.Parameters();
    request.aboveOthers = true;
    ASSERT_EQ(session.AddBody(request).error, "");
    EXPECT_EQ(session.Mesh()->StepThreads(), 3);
    ASSERT_TRUE(session.StartComparison(Integrator::Implicit));
    EXPECT_EQ(session.ComparedMesh()->StepThreads(), 3);
    ASSERT_TRUE(session.ResetToStart());
    EXPECT_EQ(session.Mesh()->StepThreads(), 3);
    EXPECT_EQ(session.ComparedMesh()->StepThreads(), 3);
}

TEST(Session, ResetPutsBackTheStartKeptWhenTheMeshWasMadeOrLater) {
    CSession session;
    EXPECT_FALSE(session.ResetToStart()); // nothing made yet
    session.ReplaceMesh([&] { return NewLatticeFrom(session.Parameters()); });
    ASSERT_NE(session.Start(), nullptr);
    CSession reference;
    reference.ReplaceMesh([&] { return NewLatticeFrom(reference.Parameters()); });
    for (int i = 0; i < 3; ++i) {
        session.RunPass();
        reference.RunPass();
    }
    session.Mesh()->Nodes()[0].DetachSprings(); // a cut
    ASSERT_TRUE(session.ResetToStart());
    EXPECT_EQ(session.SimulationTime(), 0.0f);
    for (int i = 0; i < 3; ++i) {
        session.RunPass();
    }
    EXPECT_EQ(StateBits(*session.Mesh()), StateBits(*reference.Mesh()));

    // A start kept later (a demonstration's set-up, a loaded state) keeps its time;
    // resetting leaves it in place.
    session.KeepStart(std::string("tissue.bmp"));
    const std::vector<std::uint32_t> kept = StateBits(*session.Mesh());
    const float keptTime = session.SimulationTime();
    session.RunPass();
    session.Dirty() = false;
    session.ResetToStart();
    EXPECT_EQ(StateBits(*session.Mesh()), kept);
    EXPECT_EQ(session.SimulationTime(), keptTime);
    EXPECT_TRUE(session.Dirty());
    EXPECT_EQ(session.Start()->textureFile, "tissue.bmp");
    session.KeepStart();
    EXPECT_EQ(session.Start()->textureFile, "tissue.bmp"); // no name given: the name stays
}

TEST(Session, EnergySumsOnlyWhileTheCurveIsWanted) {
    CSession session;
    session.SetEnergyWanted(false);
    session.ReplaceMesh([&] { return NewLatticeFrom(session.Parameters()); });
    session.Submit(command::SetNodeForce{63, {0.2f, 0.1f, 0.0f}});
    for (int pass = 0; pass < 10; ++pass) {
        session.RunPass();
    }
    EXPECT_TRUE(Curve(session).empty());

    // Wanted again: a new curve from the current state, then a point per pass.
    session.SetEnergyWanted(true);
    session.RunPass();
    const std::vector<EnergySample> curve = Curve(session);
    ASSERT_EQ(curve.size(), 2u);
    EXPECT_FLOAT_EQ(static_cast<float>(curve[0].time), 1.0f);
    EXPECT_EQ(static_cast<float>(curve[1].time), session.SimulationTime());
    EXPECT_GT(curve[1].kinetic, 0.0);
}

TEST(Session, TheHandsWorkOnTheCurrentMeshOnly) {
    CSession session;
    session.ReplaceMesh([&] { return NewLatticeFrom(session.Parameters()); });
    const std::optional<CSession::NodeInfo> node = session.Node(22); // (2, 1, 1) of 4 x 4 x 4
    ASSERT_TRUE(node);
    EXPECT_EQ(node->latticeCell, (std::array<int, 3>{2, 1, 1}));
    EXPECT_FALSE(session.Node(64));
    EXPECT_EQ(session.NodePositions().size(), 64u);

    ASSERT_TRUE(session.StartPull(22));
    const CSession::Point3 start = node->position;
    EXPECT_TRUE(session.AimPull([&](const CSession::Point3& position) {
        EXPECT_EQ(position, start);
        return CSession::Point3{start[0] + 0.5, start[1], start[2]};
    }));
    EXPECT_EQ(session.Mesh()->Nodes()[22].m_externalForce[0], 0.5f);
    // The pull re-aims before every pass, from where the node is then.
    session.RunPass();
    EXPECT_EQ(session.PulledNode(), 22);

    // A replaced mesh ends the pull without touching the new one.
    session.ReplaceMesh([&] { return NewLatticeFrom(session.Parameters()); });
    EXPECT_FALSE(session.PulledNode());
    EXPECT_FALSE(session.AimPull([](const CSession::Point3&) { return CSession::Point3{}; }));
    EXPECT_EQ(session.Mesh()->Nodes()[22].m_externalForce.Norm(), 0.0);
    EXPECT_TRUE(session.TogglePin(22));
    EXPECT_TRUE(session.Node(22)->fixed);
}

} // namespace
