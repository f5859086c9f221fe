// The integrators beside the explicit step: what each step computes, the
// rules every integrator shares (fixed nodes, floor, field forces) and the
// stability that the implicit and projective steps buy.
#include "Bodies.h"
#include "network/Energy.h"
#include "network/integrate/BodyIntegrator.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {
using testbodies::Finite;
using testbodies::Lattice;
using testbodies::Request;
using testbodies::State;

constexpr Integrator kOthers[] = {Integrator::Symplectic, Integrator::Implicit,
                                  Integrator::Projective};
constexpr Integrator kAll[] = {Integrator::Explicit, Integrator::Symplectic, Integrator::Implicit,
                               Integrator::Projective};

void Pull(CMesh& mesh) {
    mesh.m_nodes[mesh.m_nodeCount - 1].m_externalForce.Set(0.5f, 0.3f, 0.0f);
}

double Speed(const CMesh& mesh) {
    double largest = 0.0;
    for (std::int32_t n = 0; n < mesh.m_nodeCount; ++n) {
        const CVector& v = mesh.Nodes()[n].m_velocity;
        largest = std::fmax(
            largest, std::sqrt(double{v[0]} * v[0] + double{v[1]} * v[1] + double{v[2]} * v[2]));
    }
    return largest;
}
} // namespace

TEST(AdvanceTest, TheDefaultRequestIsTheExplicitStepBitForBit) {
    for (const bool floor : {false, true}) {
        auto stepped = Lattice(5, 4, 3);
        auto advanced = Lattice(5, 4, 3);
        for (CMesh* mesh : {stepped.get(), advanced.get()}) {
            Pull(*mesh);
            mesh->m_nodes[0].m_externalForce.Set(0.0f, -0.8f, 0.0f);
            mesh->m_nodes[3].m_fixed = true;
        }
        StepRequest request;
        if (floor) {
            request.floorHeight = -0.3f;
        }
        for (int s = 0; s < 30; ++s) {
            if (floor) {
                stepped->StepWithFloor(0.1f, 0.05f, -0.3f);
            } else {
                stepped->Step(0.1f, 0.05f);
            }
            advanced->Advance(request);
        }
        EXPECT_EQ(State(*stepped), State(*advanced)) << "floor " << floor;
    }
}

// Gravity and drag act in the explicit step as external forces of the
// step's start would, and leave the external forces as they were.
TEST(AdvanceTest, ExplicitFieldForcesAreExternalForcesOfTheStepsStart) {
    struct Case {
        float gravity, drag;
        float vx;
        float fx, fy; // the external force that stands for them
    };
    for (const Case c : {Case{10.0f, 0.0f, 0.0f, 0.0f, -2.0f}, Case{0.0f, 0.5f, 1.0f, -0.5f, 0.0f},
                         Case{2.0f, 0.25f, -2.0f, 0.5f, -0.4f}}) {
        CMesh fields(1, 1, 1, 0.2f);
        CMesh forced(1, 1, 1, 0.2f);
        fields.m_nodes[0].m_velocity.Set(c.vx, 0.0f, 0.0f);
        forced.m_nodes[0].m_velocity.Set(c.vx, 0.0f, 0.0f);
        forced.m_nodes[0].m_externalForce.Set(c.fx, c.fy, 0.0f);
        StepRequest request;
        request.gravity = c.gravity;
        request.drag = c.drag;
        fields.Advance(request);
        forced.Step(0.1f, 0.05f);
        const CNode& a = fields.m_nodes[0];
        const CNode& b = forced.m_nodes[0];
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(a.m_position[i], b.m_position[i]);
            EXPECT_EQ(a.m_velocity[i], b.m_velocity[i]);
            EXPECT_EQ(a.m_externalForce[i], 0.0f);
        }
    }
}

TEST(AdvanceTest, SymplecticMovesWithTheNewVelocity) {
    CMesh mesh(1, 1, 1, 0.2f);
    mesh.m_nodes[0].m_externalForce.Set(0.0f, -0.1f, 0.0f);
    const StepRequest request = Request(Integrator::Symplectic, 0.1f);
    mesh.Advance(request);
    EXPECT_FLOAT_EQ(mesh.m_nodes[0].m_velocity[1], -0.05f);
    EXPECT_FLOAT_EQ(mesh.m_nodes[0].m_position[1], -0.005f);
    mesh.Advance(request);
    EXPECT_FLOAT_EQ(mesh.m_nodes[0].m_velocity[1], -0.1f);
    EXPECT_FLOAT_EQ(mesh.m_nodes[0].m_position[1], -0.015f); // explicit: -0.01
    EXPECT_FLOAT_EQ(mesh.m_nodes[0].m_totalForce[1], -0.1f);
    EXPECT_FLOAT_EQ(mesh.m_nodes[0].m_savedPosition[1], -0.005f);
}

TEST(AdvanceTest, SymplecticKeepsAnUndampedOscillationBounded) {
    // One free node of mass 1 on a spring of constant 1: omega = 1, stable below h = 2.
    CMesh mesh(2, 1, 1, 1.0f);
    mesh.BuildLattice(false, 1.0f, 0.0f, 0.0f);
    mesh.m_nodes[0].m_fixed = true;
    // The lattice puts the nodes at x = -1 and 0: the rest length is 1.
    mesh.m_nodes[1].m_position.Set(0.5f, -1.0f, -1.0f);
    double largest = 0.0;
    for (int s = 0; s < 4000; ++s) {
        mesh.Advance(Request(Integrator::Symplectic, 1.5f));
        largest = std::fmax(largest, std::abs(mesh.m_nodes[1].m_position[0]));
    }
    // Starts 0.5 out; x' = x + h v' keeps a modified energy whose ellipse
    // reaches 1 / sqrt(1 - h^2 omega^2 / 4) = 1.51 times as far.
    EXPECT_LT(largest, 0.5 * 1.52);
    EXPECT_GT(largest, 0.5 * 1.5);
}

TEST(AdvanceTest, DragSlowsAFreeNodeByItsFactor) {
    CMesh mesh(1, 1, 1, 0.2f);
    mesh.m_nodes[0].m_velocity.Set(1.0f, 0.0f, 0.0f);
    StepRequest request = Request(Integrator::Symplectic, 0.1f);
    request.drag = 0.5f;
    for (int s = 0; s < 10; ++s) {
        mesh.Advance(request);
    }
    EXPECT_NEAR(mesh.m_nodes[0].m_velocity[0], std::pow(1.0 - 0.1 * 0.5 / 0.2, 10), 1e-5);
}

// At a time increment of 1 the explicit step blows the pulled default
// lattice up; the implicit and projective steps carry it calmly, also when it
// is fifty times as stiff.
TEST(AdvanceTest, ImplicitAndProjectiveStayCalmWhereTheExplicitStepBlowsUp) {
    struct Case {
        Integrator integrator;
        float springConstant;
        float h;
    };
    for (const Case c :
         {Case{Integrator::Explicit, 1.5f, 1.0f}, Case{Integrator::Implicit, 1.5f, 1.0f},
          Case{Integrator::Projective, 1.5f, 1.0f}, Case{Integrator::Implicit, 75.0f, 0.5f},
          Case{Integrator::Projective, 75.0f, 0.5f}}) {
        auto mesh = Lattice(4, 4, 4, 0.2f, c.springConstant);
        Pull(*mesh);
        mesh->m_nodes[0].m_fixed = true; // else the pull only carries it away
        double largest = 0.0;
        for (int s = 0; s < 200 && Finite(*mesh); ++s) {
            mesh->Advance(Request(c.integrator, c.h));
            largest = std::fmax(largest, ComputeEnergy(*mesh).spring);
        }
        if (c.integrator == Integrator::Explicit) {
            EXPECT_TRUE(!Finite(*mesh) || largest > 1e6);
        } else {
            EXPECT_TRUE(Finite(*mesh));
            EXPECT_LT(largest, 1.0) << IntegratorName(c.integrator) << " k " << c.springConstant;
            EXPECT_LT(Speed(*mesh), 0.05) << IntegratorName(c.integrator); // settling
        }
    }
}

// Two derivations of backward Euler for the same law: the one Newton step
// and the local/global rounds end in nearly the same place.
TEST(AdvanceTest, ImplicitAndProjectiveAgreeAtLargeSteps) {
    auto implicit = Lattice(4, 3, 3);
    auto projective = Lattice(4, 3, 3);
    for (CMesh* mesh : {implicit.get(), projective.get()}) {
        Pull(*mesh);
    }
    StepRequest request = Request(Integrator::Implicit, 1.0f);
    request.gravity = 0.5f;
    for (int s = 0; s < 20; ++s) {
        request.integrator = Integrator::Implicit;
        implicit->Advance(request);
        request.integrator = Integrator::Projective;
        projective->Advance(request);
    }
    // The body falls about 100 units.
    const double fallen = testbodies::LargestDistance(*implicit, *Lattice(4, 3, 3));
    EXPECT_GT(fallen, 50.0);
    EXPECT_LT(testbodies::LargestDistance(*implicit, *projective), 1e-3 * fallen);
}

// Every integrator converges to the same motion, to first order in h: the
// error against a run of h = 1e-4 halves with h.
TEST(AdvanceTest, EveryIntegratorConvergesToTheSameMotion) {
    const auto run = [](Integrator integrator, float h) {
        auto mesh = Lattice(3, 3, 3);
        Pull(*mesh);
        StepRequest request = Request(integrator, h);
        request.gravity = 1.0f;
        request.drag = 0.1f;
        const int steps = static_cast<int>(std::lround(0.5 / h));
        for (int s = 0; s < steps; ++s) {
            mesh->Advance(request);
        }
        return mesh;
    };
    const auto reference = run(Integrator::Explicit, 1e-4f);
    for (const Integrator integrator : kAll) {
        const double coarse = testbodies::LargestDistance(*run(integrator, 4e-3f), *reference);
        const double fine = testbodies::LargestDistance(*run(integrator, 2e-3f), *reference);
        EXPECT_LT(coarse, 5e-3) << IntegratorName(integrator);
        EXPECT_LT(fine, 0.6 * coarse) << IntegratorName(integrator);
        EXPECT_GT(fine, 0.4 * coarse) << IntegratorName(integrator);
    }
}

TEST(AdvanceTest, FixedNodesKeepEveryBitWithEveryIntegrator) {
    for (const Integrator integrator : kAll) {
        auto mesh = Lattice(3, 3, 3);
        Pull(*mesh);
        mesh->m_nodes[4].m_fixed = true;
        mesh->m_nodes[4].m_velocity.Set(0.25f, 0.0f, 0.0f); // kept, never used to move it
        const std::vector<std::uint32_t> before = State(*mesh);
        StepRequest request = Request(integrator, 0.05f);
        request.gravity = 9.81f;
        request.drag = 0.1f;
        for (int s = 0; s < 10; ++s) {
            mesh->Advance(request);
        }
        const std::vector<std::uint32_t> after = State(*mesh);
        // Node 4's position and velocity (the first six values of its record).
        const std::size_t at = std::size_t{4} * 19;
        for (std::size_t i = at; i < at + 6; ++i) {
            EXPECT_EQ(before[i], after[i]) << IntegratorName(integrator);
        }
    }
}

TEST(AdvanceTest, ADroppedBodyComesToRestOnTheFloor) {
    struct Case {
        Integrator integrator;
        float h;
    };
    for (const Case c : {Case{Integrator::Explicit, 0.02f}, Case{Integrator::Symplectic, 0.02f},
                         Case{Integrator::Implicit, 0.2f}, Case{Integrator::Projective, 0.2f}}) {
        auto mesh = Lattice(3, 3, 3);
        StepRequest request = Request(c.integrator, c.h);
        request.gravity = 9.81f;
        request.drag = 0.2f;
        request.floorHeight = -2.0f;
        const int steps = static_cast<int>(20.0f / c.h);
        for (int s = 0; s < steps; ++s) {
            mesh->Advance(request);
        }
        double lowest = 0.0;
        for (std::int32_t n = 0; n < mesh->m_nodeCount; ++n) {
            lowest = std::fmin(lowest, mesh->Nodes()[n].m_position[1]);
        }
        EXPECT_NEAR(lowest, -2.0, 9.81 * c.h * c.h + 1e-3) << IntegratorName(c.integrator);
        EXPECT_LT(Speed(*mesh), 9.81 * c.h + 1e-3) << IntegratorName(c.integrator);
    }
}

TEST(AdvanceTest, ImplicitSolvesToItsToleranceWithinTheCap) {
    auto mesh = Lattice(6, 6, 6, 0.2f, 10.0f);
    Pull(*mesh);
    for (int s = 0; s < 5; ++s) {
        const StepReport report = mesh->Advance(Request(Integrator::Implicit, 1.0f));
        EXPECT_TRUE(report.converged);
        EXPECT_LE(report.residual, integrate::ImplicitSolver::kTolerance);
        EXPECT_GT(report.iterations, 0);
        EXPECT_LT(report.iterations, integrate::ImplicitSolver::kMaxIterations);
    }
}

TEST(AdvanceTest, ProjectivePreparesItsSystemOnlyWhenItChanges) {
    auto mesh = Lattice(3, 3, 3);
    Pull(*mesh);
    const auto preparations = [&] { return mesh->IntegratorState()->Projective().Preparations(); };
    StepRequest request = Request(Integrator::Projective, 0.1f);
    mesh->Advance(request);
    mesh->Advance(request);
    EXPECT_EQ(preparations(), 1);
    request.gravity = 3.0f; // not in the matrix
    mesh->Advance(request);
    EXPECT_EQ(preparations(), 1);
    request.timeIncrement = 0.2f;
    mesh->Advance(request);
    EXPECT_EQ(preparations(), 2);
    request.drag = 0.1f;
    mesh->Advance(request);
    EXPECT_EQ(preparations(), 3);
    mesh->SetParameters(0.3f, 1.5f, 0.4f, 0.0f);
    mesh->Advance(request);
    EXPECT_EQ(preparations(), 4);
    mesh->m_nodes[2].m_fixed = true;
    mesh->Advance(request);
    mesh->Advance(request);
    EXPECT_EQ(preparations(), 5);
    mesh->m_nodes[0].DetachSprings();
    mesh->Advance(request);
    EXPECT_EQ(preparations(), 6);
}

TEST(AdvanceTest, ProjectiveLeavesABodyWithoutAPositiveSystemAsItIs) {
    auto mesh = Lattice(3, 3, 3, 0.2f, -5.0f);
    Pull(*mesh);
    const std::vector<std::uint32_t> before = State(*mesh);
    const StepReport report = mesh->Advance(Request(Integrator::Projective, 1.0f));
    EXPECT_FALSE(report.factorised);
    EXPECT_EQ(State(*mesh), before);
}

// A node of zero mass cannot be accelerated: it keeps its velocity and moves
// with it, and its neighbours stay finite.
TEST(AdvanceTest, ANodeOfZeroMassKeepsItsVelocity) {
    for (const Integrator integrator : kOthers) {
        auto mesh = Lattice(3, 3, 3);
        mesh->m_nodes[13].m_mass = 0.0f;
        mesh->m_nodes[13].m_velocity.Set(0.1f, 0.0f, 0.0f);
        const float x = mesh->m_nodes[13].m_position[0];
        for (int s = 0; s < 10; ++s) {
            mesh->Advance(Request(integrator, 0.1f));
        }
        EXPECT_TRUE(Finite(*mesh)) << IntegratorName(integrator);
        EXPECT_FLOAT_EQ(mesh->m_nodes[13].m_velocity[0], 0.1f);
        EXPECT_NEAR(mesh->m_nodes[13].m_position[0], x + 0.1f, 1e-6);
    }
}
