// "Vergleichen" in the session: the copy steps as a run of its own with its
// integrator would, both share loads and pulls by node index, and each body
// has its own guard and energy curve.
#include "session/compare/Comparison.h"

#include "network/LatticeFromParameters.h"
#include "network/Spring.h"
#include "network/cut/Cut.h"
#include "network/step/StepPass.h"
#include "session/Session.h"
#include "session/commands/EditParameters.h"
#include "session/compare/MaterialCopy.h"

#include <bit>
#include <cmath>
#include <gtest/gtest.h>
#include <vector>

namespace {

std::vector<std::uint32_t> PositionBits(const CMesh& mesh) {
    std::vector<std::uint32_t> bits;
    for (std::int32_t n = 0; n < mesh.m_nodeCount; ++n) {
        for (int axis = 0; axis < 3; ++axis) {
            bits.push_back(std::bit_cast<std::uint32_t>(mesh.Nodes()[n].m_position[axis]));
        }
    }
    return bits;
}

bool AllFinite(const CMesh& mesh) {
    return !FirstNonFiniteNode(mesh).has_value();
}

std::vector<EnergySample> Copy(const CEnergyHistory& history) {
    std::uint64_t revision = 0;
    std::vector<EnergySample> samples;
    history.CopyIfChanged(revision, samples);
    return samples;
}

// The default lattice at h = 1 with a pull on its corner: the explicit step
// blows up within a few passes, the implicit one stays calm.
class ComparisonTest : public ::testing::Test {
protected:
    ComparisonTest() {
        EditParameters(session, [](SimulationParameters& p) { p.timeIncrement = 1.0f; });
        session.Submit(command::ReplaceBody{command::LatticeBody{session.CurrentParameters()}});
        session.Submit(command::SetNodeForce{63, {0.3f, 0.2f, 0.0f}});
        session.Submit(command::SetNodeFixed{0, true});
    }
    CSession session;
};

TEST_F(ComparisonTest, ExplicitStopsAloneAndTheImplicitCopyRunsOnAsARunOfItsOwn) {
    auto alone = NewLatticeFrom(session.Parameters());
    alone->Nodes()[63].m_externalForce.Set(0.3f, 0.2f, 0.0f);
    alone->Nodes()[0].m_fixed = true;
    StepRequest request;
    request.integrator = Integrator::Implicit;
    request.timeIncrement = 1.0f;
    request.floorHeight = -2.0f;

    ASSERT_TRUE(session.StartComparison(Integrator::Implicit));
    const float width = ComparisonOffset(*session.Mesh()) / 1.25f;
    EXPECT_FLOAT_EQ(session.Comparison()->offset, 1.25f * width);
    EXPECT_GT(width, 0.0f);
    int passes = 0;
    while (!session.Comparison()->stoppedA && passes < 200) {
        EXPECT_TRUE(session.RunPass().stable);
        alone->Advance(request);
        ++passes;
    }
    ASSERT_TRUE(session.Comparison()->stoppedA) << "the explicit step did not blow up";
    for (int more = 0; more < 20; ++more) {
        EXPECT_TRUE(session.RunPass().stable);
        alone->Advance(request);
    }
    const std::optional<CSession::ComparisonInfo> info = session.Comparison();
    EXPECT_EQ(info->integratorA, Integrator::Explicit);
    EXPECT_EQ(info->integratorB, Integrator::Implicit);
    EXPECT_FALSE(info->stoppedB);
    {
        const std::lock_guard lock(session.MeshMutex());
        EXPECT_EQ(PositionBits(*session.ComparedMesh()), PositionBits(*alone));
        // The stopped body shows its last finite state.
        EXPECT_TRUE(AllFinite(*session.Mesh()));
    }

    // A's curve ends with its non-finite sample; B's goes on to the last pass.
    const std::vector<EnergySample> a = Copy(session.EnergyHistory());
    const std::vector<EnergySample> b = Copy(session.ComparedEnergyHistory());
    ASSERT_FALSE(a.empty());
    EXPECT_FALSE(a.back().IsFinite());
    ASSERT_FALSE(b.empty());
    EXPECT_TRUE(b.back().IsFinite());
    EXPECT_EQ(static_cast<float>(b.back().time), session.SimulationTime());
}

// Across materials: the springs lattice beside its cells as finite elements,
// which step as an elastic lattice of their own would; an elastic body's
// copy of springs has its elements gone and the parameters' springs.
TEST_F(ComparisonTest, AcrossMaterialsTheCopyStepsAsABodyOfThatMaterial) {
    EditParameters(session, [](SimulationParameters& p) { p.timeIncrement = 0.01f; });
    SimulationParameters elastic = session.Parameters();
    elastic.material = fem::MaterialKind::Elastic;
    auto alone = NewLatticeFrom(elastic);
    alone->Nodes()[63].m_externalForce.Set(0.3f, 0.2f, 0.0f);
    alone->Nodes()[0].m_fixed = true;
    StepRequest request;
    request.integrator = Integrator::Projective;
    request.timeIncrement = 0.01f;
    request.floorHeight = -2.0f;

    ASSERT_TRUE(session.StartComparison(Integrator::Projective, fem::MaterialKind::Elastic));
    for (int pass = 0; pass < 5; ++pass) {
        EXPECT_TRUE(session.RunPass().stable);
        alone->Advance(request);
    }
    const std::optional<CSession::ComparisonInfo> info = session.Comparison();
    ASSERT_TRUE(info->materials);
    EXPECT_EQ((*info->materials)[0], fem::MaterialKind::Springs);
    EXPECT_EQ((*info->materials)[1], fem::MaterialKind::Elastic);
    {
        const std::lock_guard lock(session.MeshMutex());
        EXPECT_EQ(PositionBits(*session.ComparedMesh()), PositionBits(*alone));
    }
    session.EndComparison();

    // The elastic body, compared with springs.
    session.Submit(command::ReplaceBody{command::LatticeBody{elastic}});
    ASSERT_TRUE(session.StartComparison(Integrator::Implicit, fem::MaterialKind::Springs));
    {
        const std::lock_guard lock(session.MeshMutex());
        const CMesh& copy = *session.ComparedMesh();
        EXPECT_EQ(MaterialOf(copy), fem::MaterialKind::Springs);
        EXPECT_EQ(copy.Nodes()[5].m_mass, session.Parameters().nodeMass);
        EXPECT_EQ(copy.Nodes()[5].m_springs[0]->m_springConstant,
                  session.Parameters().springConstant);
    }
    session.EndComparison();
}

// An imported body of springs keeps no tetrahedra: no elastic copy of it.
TEST(MaterialComparison, NeedsCellsForElements) {
    CSession session;
    CMesh file(0, 0, 0, 0.2f);
    file.CreateNodes(2);
    file.m_nodeCount = 2;
    file.Nodes()[0].ConnectTo(file.Nodes()[1], 1.0f, 0.1f, 0.0f);
    session.TakeMesh(BuildMesh(TakeSnapshot(file)));
    EXPECT_FALSE(session.StartComparison(Integrator::Implicit, fem::MaterialKind::Elastic));
    EXPECT_FALSE(session.Comparison().has_value());
    EXPECT_TRUE(session.StartComparison(Integrator::Implicit, fem::MaterialKind::Springs));
}

TEST_F(ComparisonTest, BothStoppedIsUnstableAndAReplacedBodyIsComparedAfresh) {
    ASSERT_TRUE(session.StartComparison(Integrator::Symplectic));
    bool stable = true;
    for (int pass = 0; pass < 200 && stable; ++pass) {
        stable = session.RunPass().stable;
    }
    EXPECT_FALSE(stable);
    EXPECT_TRUE(session.Comparison()->stoppedA);
    EXPECT_TRUE(session.Comparison()->stoppedB);

    session.ReplaceMesh([&] { return NewLatticeFrom(session.Parameters()); });
    const std::optional<CSession::ComparisonInfo> info = session.Comparison();
    ASSERT_TRUE(info.has_value());
    EXPECT_FALSE(info->stoppedA);
    EXPECT_FALSE(info->stoppedB);
    EXPECT_EQ(info->integratorB, Integrator::Symplectic);
    {
        const std::lock_guard lock(session.MeshMutex());
        EXPECT_EQ(PositionBits(*session.ComparedMesh()), PositionBits(*session.Mesh()));
    }
    session.EndComparison();
    EXPECT_FALSE(session.Comparison().has_value());
}

// A pull on a node of A pulls the same node of B towards the same target,
// from where B's node is; pins and forces of A reach B at the next pass.
TEST_F(ComparisonTest, LoadsPinsAndPullsReachTheCopyByNodeIndex) {
    EditParameters(session, [](SimulationParameters& p) { p.timeIncrement = 0.1f; });
    ASSERT_TRUE(session.StartComparison(Integrator::Explicit));
    session.Submit(command::SetNodeFixed{5, true});
    session.Submit(command::SetNodeForce{7, {0.0f, -0.2f, 0.0f}});
    ASSERT_TRUE(session.StartPull(21));
    session.AimPull([](const CSession::Point3& p) {
        return CSession::Point3{p[0] + 0.5, p[1], p[2]};
    });
    for (int pass = 0; pass < 30; ++pass) {
        session.RunPass();
    }
    // Same integrator, same loads: the copy is the body, bit for bit.
    const std::lock_guard lock(session.MeshMutex());
    const CMesh& b = *session.ComparedMesh();
    EXPECT_TRUE(b.Nodes()[5].m_fixed);
    EXPECT_EQ(PositionBits(b), PositionBits(*session.Mesh()));
    EXPECT_GT(b.Nodes()[21].m_position[0], session.Start()->mesh.nodes[21].position[0] + 0.1f);
}

} // namespace

// The runner's comparison: a stopped body keeps the state its guard found, and
// a cut reaches both bodies until one stopped before the last pass.
TEST_F(ComparisonTest, ARunnersStoppedBodyKeepsItsStateAndCutsReachTheBodiesThatStepped) {
    ASSERT_TRUE(session.Submit(command::StartComparison{Integrator::Implicit, true}).done);
    const auto cut = [&](const CutPlane& plane) {
        const command::CutPlaneThrough through{{plane.point[0], plane.point[1], plane.point[2]},
                                               {plane.normal[0], plane.normal[1], plane.normal[2]}};
        return session.Submit(through).removed;
    };
    const CutPlane first{{-0.25, 0.0, 0.0}, {1.0, 0.0, 0.0}};
    const CutPlane second{{0.0, -0.25, 0.0}, {0.0, 1.0, 0.0}};
    EXPECT_EQ(cut(first), 2 * CutByPlane(*CopyBody(*session.Mesh()), first));

    for (int pass = 0; pass < 200 && !session.Comparison()->stoppedA; ++pass) {
        session.RunPass();
    }
    ASSERT_TRUE(session.Comparison()->stoppedA);
    EXPECT_FALSE(AllFinite(*session.Mesh()));
    session.RunPass();
    const std::vector<std::uint32_t> stoppedA = PositionBits(*session.Mesh());
    const std::int64_t inB = CutByPlane(*CopyBody(*session.ComparedMesh()), second);
    EXPECT_GT(inB, 0);
    EXPECT_EQ(cut(second), inB);
    EXPECT_EQ(PositionBits(*session.Mesh()), stoppedA);
}
