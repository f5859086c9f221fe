// The fast time step against the literal reference step, bit for bit, on
// every field the step touches, for every thread count and both instruction
// sets of the spring evaluation.
#include "ReferenceStep.h"
#include "network/Mesh.h"
#include "network/Spring.h"
#include "network/integrate/StepRequest.h"
#include "network/step/Instructions.h"
#include "network/step/StepPass.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <ostream>
#include <random>
#include <stdexcept>
#include <string>
#include <thread>
#include <type_traits>
#include <vector>

namespace {
// One mesh with the way to step it. With floor set, the tests step it against a floor at -1.2. A
// name containing "NonFinite" makes them demand that the state really does turn non-finite.
struct Scenario {
    std::string name;
    std::function<std::unique_ptr<CMesh>()> build; // called twice: same mesh each time
    bool floor;
    float minNodeForce;
    int steps;
    float timeIncrement = 0.1f;
};

// The preparation runs after the lattice's springs exist, so it can move nodes, change parameters
// or add springs on top. An empty function leaves the lattice as built.
std::unique_ptr<CMesh> Lattice(int nx, int ny, int nz, bool diagonal, float preTension,
                               const std::function<void(CMesh&)>& prepare) {
    auto mesh = std::make_unique<CMesh>(nx, ny, nz, 0.2f);
    mesh->BuildLattice(diagonal, 1.5f, 0.4f, preTension);
    if (prepare) {
        prepare(*mesh);
    }
    return mesh;
}

// Pushes the first and the last node in nearly opposite directions. The y parts do not cancel
// (-0.2 and 0.25), so the mesh as a whole is also driven, not only deformed.
void PushCorners(CMesh& mesh) {
    mesh.m_nodes[0].m_externalForce.Set(0.3f, -0.2f, 0.1f);
    mesh.m_nodes[mesh.m_nodeCount - 1].m_externalForce.Set(-0.3f, 0.25f, -0.1f);
}

// A mesh as a file could describe it: nodes anywhere with their own masses
// (some zero, negative or infinite), springs mostly between nearby numbers,
// some across the whole mesh, some doubled, joined from either end; forces,
// fixed nodes and flags left set at random.
struct FileLike {
    unsigned seed;
    int nodes;
    double farShare;  // share of nodes with a spring to any other node
    double stiffness; // spring constants up to this
};

// All randomness comes from one generator with a fixed seed, so two calls with the same
// description give the same mesh. The order of the draws is part of the result: an extra draw
// anywhere changes everything after it. Positions come first because joining takes the rest length
// from the distance between the nodes.
std::unique_ptr<CMesh> Build(const FileLike& f) {
    std::mt19937 random(f.seed);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    std::uniform_real_distribution<double> chance(0.0, 1.0);
    auto mesh = std::make_unique<CMesh>(f.nodes, 1, 1, 1.0f);
    CNode* nodes = mesh->Nodes();
    for (int n = 0; n < f.nodes; ++n) {
        nodes[n].m_position.Set(unit(random), unit(random), unit(random));
        const double pick = chance(random);
        // About 2 in 100 masses are zero, 2 in 100 negative and 1 in 100 infinite. The others lie
        // between 0.05 and 1.05. The last branch alone draws another number, which does no harm as
        // the branch taken is itself repeatable.
        nodes[n].m_mass = pick < 0.02   ? 0.0f
                          : pick < 0.04 ? -0.5f
                          : pick < 0.05 ? INFINITY
                                        : 0.05f + 0.5f * (unit(random) + 1.0f);
    }
    const auto join = [&](int a, int b) {
        const float k = static_cast<float>(f.stiffness * chance(random));
        const float c = static_cast<float>(0.6 * chance(random));
        // Between -0.1 and 0.2, so springs start out both compressed and stretched.
        const float p = static_cast<float>(0.3 * chance(random) - 0.1);
        nodes[a].ConnectTo(nodes[b], k, c, p);
    };
    std::uniform_int_distribution<int> anyNode(0, f.nodes - 1);
    for (int n = 0; n < f.nodes; ++n) {
        for (int step = 1; step <= 3; ++step) {
            // The range test comes first, so near the end of the mesh no number is drawn for a
            // partner that does not exist.
            if (n + step < f.nodes && chance(random) < 0.8) {
                // Either end may do the joining, which gives both signs to springs between
                // neighbouring numbers.
                chance(random) < 0.5 ? join(n, n + step) : join(n + step, n);
            }
        }
        if (chance(random) < f.farShare) {
            const int other = anyNode(random);
            // A node cannot be joined to itself; when the draw hits the node's own number it
            // simply gets no far spring.
            if (other != n) {
                join(n, other);
                if (chance(random) < 0.2) {
                    join(other, n); // a second spring between the same two nodes
                }
            }
        }
    }
    for (int n = 0; n < f.nodes; ++n) {
        if (chance(random) < 0.1) {
            nodes[n].m_externalForce.Set(0.3f * unit(random), 0.3f * unit(random),
                                         0.3f * unit(random));
        }
        // Fixed nodes are given a velocity below like the others, so the step meets fixed nodes
        // that are not at rest.
        nodes[n].m_fixed = chance(random) < 0.08;
        nodes[n].m_visited = chance(random) < 0.3;
        nodes[n].m_velocity.Set(0.1f * unit(random), 0.1f * unit(random), 0.1f * unit(random));
    }
    return mesh;
}

// Built on first use and kept, so a case can refer to a scenario by its index. The names go into
// the test names and therefore have to be unique and made of letters, digits and underscores.
const std::vector<Scenario>& Scenarios() {
    static const std::vector<Scenario> scenarios = {
        {"DiagonalLatticeWithForces", [] { return Lattice(4, 4, 4, true, 0.0f, PushCorners); },
         false, 0.05f, 40},
        {"AxisSpringsOnly", [] { return Lattice(5, 3, 4, false, 0.1f, PushCorners); }, false, 0.05f,
         40},
        {"AlwaysThreeRetries", [] { return Lattice(3, 4, 2, true, 0.1f, PushCorners); }, false,
         -1.0f, 25},
        {"FixedNodes",
         [] {
             return Lattice(4, 4, 4, true, 0.05f, [](CMesh& m) {
                 PushCorners(m);
                 // In a lattice of 64 nodes this fixes 0, 7, 14 and so on up to 63, so both
                 // corners that carry an external force are among the fixed ones.
                 for (int n = 0; n < m.m_nodeCount; n += 7) {
                     m.m_nodes[n].m_fixed = true;
                 }
             });
         },
         false, 0.05f, 40},
        {"CrashOntoTheFloor",
         [] {
             return Lattice(4, 4, 4, true, 0.0f, [](CMesh& m) {
                 m.SetParameters(0.2f, 3.5f, 0.4f, 0.0f);
                 // Turned so that it does not meet the floor flat; all nodes are then pushed down
                 // by the same force.
                 m.Rotate(30, 30, 30);
                 for (int n = 0; n < m.m_nodeCount; ++n) {
                     m.m_nodes[n].m_externalForce.Set(0, -0.3f, 0);
                 }
             });
         },
         true, 0.05f, 60},
        {"LongSpringsAcrossTheMesh",
         [] {
             return Lattice(5, 4, 3, false, 0.05f, [](CMesh& m) {
                 PushCorners(m);
                 // Springs far beyond the lattice's neighbour distance, both directions.
                 for (int n = 0; n + 37 < m.m_nodeCount; n += 5) {
                     m.m_nodes[n + 37].ConnectTo(m.m_nodes[n], 0.8f, 0.2f, 0.1f);
                 }
                 m.m_nodes[0].ConnectTo(m.m_nodes[m.m_nodeCount - 1], 0.5f, 0.1f, 0.0f);
             });
         },
         false, 0.05f, 30},
        {"LeftoverFlags",
         [] {
             return Lattice(4, 3, 3, true, 0.1f, [](CMesh& m) {
                 PushCorners(m);
                 // Flags already set when the first step begins have to influence the fast step
                 // just as they do the reference.
                 for (int n = 0; n < m.m_nodeCount; n += 3) {
                     m.m_nodes[n].m_visited = true;
                 }
             });
         },
         false, 0.05f, 30},
        // Large enough for every thread to own several blocks of nodes.
        {"LatticeOnTheFloor",
         [] {
             return Lattice(12, 10, 9, true, 0.1f, [](CMesh& m) {
                 PushCorners(m);
                 m.Rotate(20, 10, 30);
             });
         },
         true, -1.0f, 12},
        // More springs than one chunk of records holds.
        {"SpringsInTwoChunks", [] { return Lattice(16, 16, 12, true, 0.1f, PushCorners); }, false,
         -1.0f, 4},
        {"FileLikeNearSprings",
         [] {
             // The values are seed, node count, share of far springs and stiffness. Here about 30
             // of the 1500 nodes get a far spring.
             return Build({1, 1500, 0.02, 2.0});
         },
         false, 0.05f, 20},
        {"FileLikeFarSprings",
         [] {
             // About 330 of the 1100 nodes reach to any other node, so far more springs join
             // distant numbers than in the scenario before.
             return Build({2, 1100, 0.3, 2.0});
         },
         true, -1.0f, 15},
        {"FileLikeFloorAndRetries",
         [] {
             return Build({3, 700, 0.1, 3.0});
         },
         true, 0.01f, 25},
        // Stiff springs and a long increment: the state turns infinite, then NaN.
        {"FileLikeTurnsNonFinite",
         [] {
             return Build({4, 900, 0.05, 400.0});
         },
         false, -1.0f, 30, 0.9f},
    };
    return scenarios;
}

// One combination to run. It holds the scenario's index and not a mesh, so listing the cases
// builds nothing.
struct Case {
    int scenario;
    int threads;
    step::Instructions instructions;
};

// Gives names such as FixedNodes_3Threads_ followed by the instruction set, so a single case can
// be picked with a test filter.
std::string NameOf(const Case& c) {
    return Scenarios()[static_cast<std::size_t>(c.scenario)].name + "_" +
           std::to_string(c.threads) + "Threads_" + step::InstructionsName(c.instructions);
}

// The instruction set of a case for the life of the test, or a skip where
// the processor lacks it.
class UsedInstructions {
public:
    // UseInstructions returns the set that is in use after the call, which need not be the wanted
    // one; Available compares the two.
    explicit UsedInstructions(step::Instructions wanted)
        : m_before(step::ActiveInstructions()), m_used(step::UseInstructions(wanted)) {}
    // A copy would put the earlier set back a second time, possibly in the middle of another test.
    UsedInstructions(const UsedInstructions&) = delete;
    UsedInstructions& operator=(const UsedInstructions&) = delete;
    // The choice outlives the object, so it is put back here; otherwise the tests that follow
    // would run with this case's set.
    ~UsedInstructions() { step::UseInstructions(m_before); }
    bool Available(step::Instructions wanted) const { return m_used == wanted; }

private:
    // Has to stay declared before m_used: members are initialised in this order, and the earlier
    // set must be read before UseInstructions replaces it.
    step::Instructions m_before;
    step::Instructions m_used;
};

// Found by GoogleTest through the argument's type, so a failing case is reported by its name and
// not as raw bytes.
void PrintTo(const Case& c, std::ostream* out) {
    *out << NameOf(c);
}

// Comparing bits is stricter than == in one way and looser in another: 0.0 and -0.0 count as
// different, while two NaNs with the same bits count as equal. The second matters for the scenario
// that turns non-finite, where == would fail on every NaN.
std::uint32_t Bits(float f) {
    return std::bit_cast<std::uint32_t>(f);
}

void ExpectSameBits(const CVector& a, const CVector& b, const std::string& what) {
    ASSERT_EQ(a.Count(), b.Count()) << what;
    for (int i = 0; i < a.Count(); ++i) {
        EXPECT_EQ(Bits(a[i]), Bits(b[i])) << what << "[" << i << "]: " << a[i] << " vs " << b[i];
    }
}

// Every field the step touches, bit for bit.
void ExpectSameState(const CMesh& a, const CMesh& b, int step) {
    // The ASSERTs in here leave only this function. Callers look at HasFailure afterwards to stop
    // their own loop.
    ASSERT_EQ(a.m_nodeCount, b.m_nodeCount);
    for (int n = 0; n < a.m_nodeCount; ++n) {
        const CNode& x = a.m_nodes[n];
        const CNode& y = b.m_nodes[n];
        const std::string at = "step " + std::to_string(step) + " node " + std::to_string(n) + " ";
        ExpectSameBits(x.m_position, y.m_position, at + "position");
        ExpectSameBits(x.m_velocity, y.m_velocity, at + "velocity");
        ExpectSameBits(x.m_acceleration, y.m_acceleration, at + "acceleration");
        ExpectSameBits(x.m_totalForce, y.m_totalForce, at + "total force");
        ExpectSameBits(x.m_savedPosition, y.m_savedPosition, at + "saved position");
        ExpectSameBits(x.m_savedVelocity, y.m_savedVelocity, at + "saved velocity");
        EXPECT_EQ(Bits(x.m_lastForceMagnitude), Bits(y.m_lastForceMagnitude)) << at;
        EXPECT_EQ(x.m_visited, y.m_visited) << at << "visited";
        EXPECT_EQ(x.m_springCursor, y.m_springCursor) << at << "cursor";
        ASSERT_EQ(x.m_springs.size(), y.m_springs.size()) << at;
        // Springs are reached through the nodes' lists, so each is compared from both of its ends,
        // and the two meshes must list their springs in the same order.
        for (std::size_t s = 0; s < x.m_springs.size(); ++s) {
            ExpectSameBits(x.m_springs[s]->m_force, y.m_springs[s]->m_force, at + "spring force");
            EXPECT_EQ(Bits(x.m_springs[s]->m_forceMagnitude),
                      Bits(y.m_springs[s]->m_forceMagnitude))
                << at << "spring " << s;
        }
        if (::testing::Test::HasFailure()) {
            return; // the first divergence is the one worth reading
        }
    }
}

// Looks at positions only, which is enough to show that a scenario has reached infinity or NaN.
bool AnyNonFinite(const CMesh& mesh) {
    for (int n = 0; n < mesh.m_nodeCount; ++n) {
        for (int i = 0; i < 3; ++i) {
            if (!std::isfinite(mesh.m_nodes[n].m_position[i])) {
                return true;
            }
        }
    }
    return false;
}

class StepEquivalenceTest : public ::testing::TestWithParam<Case> {};

TEST_P(StepEquivalenceTest, FastStepMatchesTheReferenceBitForBit) {
    // Named so that it lives to the end of the test; a temporary would put the earlier instruction
    // set back at once.
    const UsedInstructions used(GetParam().instructions);
    if (!used.Available(GetParam().instructions)) {
        GTEST_SKIP() << "the processor has no AVX2";
    }
    const Scenario& s = Scenarios()[static_cast<std::size_t>(GetParam().scenario)];
    auto fast = s.build();
    auto reference = s.build();
    // Only the fast mesh gets the thread count. The same reference result thus serves for every
    // count, which makes the outcome independent of how the work is divided.
    fast->SetStepThreads(GetParam().threads);
    for (int step = 1; step <= s.steps; ++step) {
        if (s.floor) {
            fast->StepWithFloor(s.timeIncrement, s.minNodeForce, -1.2f);
            reference::StepWithFloor(*reference, s.timeIncrement, s.minNodeForce, -1.2f);
        } else {
            fast->Step(s.timeIncrement, s.minNodeForce);
            reference::Step(*reference, s.timeIncrement, s.minNodeForce);
        }
        ExpectSameState(*fast, *reference, step);
        // Each step starts from the result of the one before, so after the first difference the
        // later ones would only repeat it.
        if (HasFailure()) {
            return;
        }
        // The drawing clears every flag between steps of the window.
        if (step % 4 == 0) {
            // Cleared in both meshes alike. In the steps between, the flags carry over from one
            // step to the next, so both situations are covered.
            for (int n = 0; n < fast->m_nodeCount; ++n) {
                fast->m_nodes[n].m_visited = false;
                reference->m_nodes[n].m_visited = false;
            }
        }
    }
    // Makes sure the scenario still tests what it is named for, should its numbers be changed. The
    // reference is enough to look at, as the two meshes have just been found equal.
    if (s.name.find("NonFinite") != std::string::npos) {
        EXPECT_TRUE(AnyNonFinite(*reference)) << "the scenario should turn non-finite";
    }
}

// The pass's finite guard takes the last update's own check: it names the
// node a scan of every node names, after every step, including the steps
// after the state went non-finite.
TEST_P(StepEquivalenceTest, GuardNamesTheFirstNonFiniteNode) {
    const UsedInstructions used(GetParam().instructions);
    if (!used.Available(GetParam().instructions)) {
        GTEST_SKIP() << "the processor has no AVX2";
    }
    const Scenario& s = Scenarios()[static_cast<std::size_t>(GetParam().scenario)];
    auto mesh = s.build();
    mesh->SetStepThreads(GetParam().threads);
    StepRequest request;
    request.timeIncrement = s.timeIncrement;
    request.minNodeForce = s.minNodeForce;
    // The floor height is set only for scenarios with a floor; otherwise the request keeps its
    // default.
    if (s.floor) {
        request.floorHeight = -1.2f;
    }
    bool wentNonFinite = false;
    for (int step = 1; step <= s.steps; ++step) {
        const PassReport pass = StepPass(*mesh, request);
        // Both sides are optional, so this also compares the steps where no node is non-finite:
        // the pass must then name none.
        const std::optional<std::int32_t> scanned = FirstNonFiniteNode(*mesh);
        ASSERT_EQ(pass.nonFiniteNode, scanned) << "step " << step;
        // Once true it stays true, so it does not matter in which step the state was lost.
        wentNonFinite = wentNonFinite || scanned.has_value();
    }
    if (s.name.find("NonFinite") != std::string::npos) {
        EXPECT_TRUE(wentNonFinite) << "the scenario should turn non-finite";
    }
}

// Every scenario with every thread count and instruction set: 13 * 4 * 2 = 104 cases. Three
// threads seldom divide the nodes evenly, and eight may be more than the processor has cores.
std::vector<Case> Cases() {
    std::vector<Case> cases;
    for (int s = 0; s < static_cast<int>(Scenarios().size()); ++s) {
        for (int threads : {1, 2, 3, 8}) {
            for (const step::Instructions i :
                 {step::Instructions::Sse2, step::Instructions::Avx2}) {
                cases.push_back({s, threads, i});
            }
        }
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Meshes, StepEquivalenceTest, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return NameOf(info.param); });

// Connections that change between steps (a spring beyond the last ones, a
// spring between two nodes already joined, a node detached) must still give
// the plain result.
TEST(StepEquivalenceTest, ConnectionsChangeBetweenSteps) {
    // The small mesh keeps its connections and is stepped in turn with the large one, so anything
    // the fast step carried over from one mesh to another would show up as a difference.
    auto smallFast = Lattice(3, 3, 3, true, 0.1f, PushCorners);
    auto smallReference = Lattice(3, 3, 3, true, 0.1f, PushCorners);
    auto largeFast = Lattice(6, 5, 4, true, 0.1f, PushCorners);
    auto largeReference = Lattice(6, 5, 4, true, 0.1f, PushCorners);
    for (int step = 1; step <= 24; ++step) {
        // Both large meshes are changed before either is stepped, so the two enter the step with
        // equal connections.
        for (CMesh* mesh : {largeFast.get(), largeReference.get()}) {
            if (step == 8) {
                // The large mesh has 120 nodes, so this joins two that lie far apart in number.
                mesh->m_nodes[2].ConnectTo(mesh->m_nodes[100], 1.0f, 0.3f, 0.0f);
            }
            if (step == 12) {
                mesh->m_nodes[8].ConnectTo(mesh->m_nodes[7], 1.0f, 0.3f, 0.0f);
            }
            if (step == 16) {
                mesh->m_nodes[31].DetachSprings();
            }
        }
        smallFast->Step(0.1f, 0.05f);
        reference::Step(*smallReference, 0.1f, 0.05f);
        largeFast->StepWithFloor(0.1f, -1.0f, -0.8f);
        reference::StepWithFloor(*largeReference, 0.1f, -1.0f, -0.8f);
        ExpectSameState(*smallFast, *smallReference, step);
        ExpectSameState(*largeFast, *largeReference, step);
        if (HasFailure()) {
            return;
        }
    }
}

// The fields of nodes and springs are views of the mesh's flat state: what
// is written to them between steps takes effect at the next step.
TEST(StepEquivalenceTest, FieldsWrittenBetweenStepsTakeEffectAtTheNextStep) {
    // Each write gets the mesh and a node number n that differs from step to step; some ignore it
    // and use a fixed node. Between them they touch parameters, state, flags and connections,
    // including the whole-mesh calls.
    const std::function<void(CMesh&, int)> writes[] = {
        [](CMesh& m, int) { m.m_nodes[5].m_springs[0]->m_springConstant = 4.0f; },
        [](CMesh& m, int) { m.m_nodes[9].m_springs[1]->m_damping = 0.05f; },
        [](CMesh& m, int) { m.m_nodes[9].m_springs[1]->m_restLength = 0.2f; },
        [](CMesh& m, int) { m.m_nodes[40].m_mass = -0.3f; },
        [](CMesh& m, int) { m.m_nodes[41].m_fixed = true; },
        [](CMesh& m, int n) { m.m_nodes[n].m_externalForce.Set(0.2f, -0.1f, 0.05f); },
        [](CMesh& m, int n) { m.m_nodes[n].m_position[1] = -1.5f; },
        [](CMesh& m, int n) { m.m_nodes[n].m_velocity = m.m_nodes[n + 1].m_velocity; },
        [](CMesh& m, int n) { m.m_nodes[n].m_lastForceMagnitude = 3.0f; },
        [](CMesh& m, int n) { m.m_nodes[n].m_springs[0]->m_force.Fill(1.0f); },
        [](CMesh& m, int) { m.SetParameters(0.3f, 2.0f, 0.3f, 0.0f); },
        [](CMesh& m, int) { m.Rotate(10, 20, 30); },
        [](CMesh& m, int n) { m.m_nodes[n].m_visited = !m.m_nodes[n].m_visited; },
        [](CMesh& m, int n) { m.m_nodes[n].ConnectTo(m.m_nodes[n + 50], 1.0f, 0.1f, 0.0f); },
        [](CMesh& m, int n) { m.m_nodes[n].DetachSprings(); },
    };
    auto fast = Lattice(8, 8, 8, true, 0.1f, PushCorners);
    auto reference = Lattice(8, 8, 8, true, 0.1f, PushCorners);
    fast->SetStepThreads(3);
    int step = 0;
    for (const auto& write : writes) {
        // Each write is made before two steps in a row, the second time on a mesh that has already
        // stepped with the first one.
        for (int repeat = 0; repeat < 2; ++repeat) {
            ++step;
            // With 30 steps the number runs from 7 to 210. The limit of 400 keeps n + 50, used by
            // one of the writes, inside the 512 nodes even if more writes are added.
            write(*fast, 7 * step % 400);
            write(*reference, 7 * step % 400);
            fast->StepWithFloor(0.1f, 0.01f, -1.2f);
            reference::StepWithFloor(*reference, 0.1f, 0.01f, -1.2f);
            ExpectSameState(*fast, *reference, step);
            if (HasFailure()) {
                return;
            }
        }
    }
}

// Compares two fast steps with each other: a floor at -100 is never reached, so the variant with a
// floor must not change a single bit.
TEST(StepEquivalenceTest, FloorBelowEverythingGivesThePlainStep) {
    auto plain = Lattice(4, 4, 4, true, 0.1f, PushCorners);
    auto floored = Lattice(4, 4, 4, true, 0.1f, PushCorners);
    for (int step = 1; step <= 30; ++step) {
        plain->Step(0.1f, 0.05f);
        floored->StepWithFloor(0.1f, 0.05f, -100.0f);
        ExpectSameState(*plain, *floored, step);
        if (HasFailure()) {
            return;
        }
    }
}

TEST(StepEquivalenceTest, SpringPassMatchesTheReference) {
    // The two builders are wrapped in std::function because each lambda has a type of its own and
    // the list needs one common type.
    for (const auto& build :
         {std::function([] { return Lattice(4, 4, 4, true, 0.1f, PushCorners); }),
          std::function([] {
              return Build({5, 300, 0.2, 2.0});
          })}) {
        auto fast = build();
        auto reference = build();
        for (int pass = 1; pass <= 5; ++pass) {
            // The spring evaluation on its own, without the rest of the step. Repeating it checks
            // that what one pass leaves behind does not make the next one differ.
            fast->ComputeSpringForces();
            reference::ComputeSpringForces(*reference);
            ExpectSameState(*fast, *reference, pass);
        }
    }
}

// Meshes share nothing: two of them step at once on two threads (each with
// threads of its own) and each gives its own plain result.
TEST(StepEquivalenceTest, TwoMeshesStepAtOnceOnTwoThreads) {
    const auto first = [] { return Lattice(10, 9, 8, true, 0.1f, PushCorners); };
    const auto second = [] { return Build({6, 1200, 0.1, 2.0}); };
    auto firstFast = first();
    auto secondFast = second();
    auto firstReference = first();
    auto secondReference = second();
    firstFast->SetStepThreads(1);
    secondFast->SetStepThreads(3);
    constexpr int kSteps = 10;
    // Each thread touches its own mesh only. The references are stepped after both threads have
    // ended, so they give a result free of any overlap.
    std::thread a([&] {
        for (int step = 0; step < kSteps; ++step) {
            firstFast->StepWithFloor(0.1f, -1.0f, -1.2f);
        }
    });
    std::thread b([&] {
        for (int step = 0; step < kSteps; ++step) {
            secondFast->Step(0.1f, 0.05f);
        }
    });
    // Both threads have to end before the meshes are read below.
    a.join();
    b.join();
    for (int step = 0; step < kSteps; ++step) {
        reference::StepWithFloor(*firstReference, 0.1f, -1.0f, -1.2f);
        reference::Step(*secondReference, 0.1f, 0.05f);
    }
    // Only the final state is compared. A difference in an earlier step would normally carry
    // through to here, though the number reported is that of the last step.
    ExpectSameState(*firstFast, *firstReference, kSteps);
    ExpectSameState(*secondFast, *secondReference, kSteps);
}
} // namespace

namespace {
// True when push_back on the list compiles, which lets the test below state that it does not.
template <class List, class T>
concept Appendable = requires(List& list, T value) {
    list.push_back(value);
};

// A vector that belongs to no node, so it can take a length that a node's own fields refuse.
CVector Elements(int count) {
    CVector v;
    v.SetSize(count);
    v.Fill(0.25f);
    return v;
}
} // namespace

// Writes the step could not see are refused where they are attempted: after
// each, the mesh is as it was and still steps as the reference does. (End
// factors are read only and spring lists have no writers: neither compiles.)
TEST(StepEquivalenceTest, WritesTheStepCannotSeeAreRefused) {
    // Checked by the compiler: if the element type became assignable or the lists gained a
    // push_back, this file would no longer build.
    static_assert(!std::is_assignable_v<decltype(CSpring::m_endFactors[0]), float>);
    static_assert(!Appendable<SpringList, CSpring*> && !Appendable<SpringSignList, float>);
    // Two nodes without springs, as foreign ends for the refused springs. They and the lone node
    // are captured by reference in the writes below, so they are declared first.
    CMesh other(2, 1, 1, 0.2f);
    CNode alone;
    struct Write {
        const char* what;
        std::function<void(CMesh&)> write;
        // Tells which refusal to expect: a wrong number of elements gives length_error, a spring
        // between nodes that do not belong together gives invalid_argument.
        bool lengthError; // else std::invalid_argument
    };
    const Write writes[] = {
        {"a fourth position element", [](CMesh& m) { m.m_nodes[3].m_position.SetSize(4); }, true},
        {"a four-element external force",
         [](CMesh& m) { m.m_nodes[5].m_externalForce = Elements(4); }, true},
        {"a two-element velocity", [](CMesh& m) { m.m_nodes[6].m_velocity = Elements(2); }, true},
        {"an empty saved position", [](CMesh& m) { m.m_nodes[7].m_savedPosition.SetSize(0); },
         true},
        {"a longer total force", [](CMesh& m) { m.m_nodes[8].m_totalForce.SetSize(5); }, true},
        {"a longer spring force", [](CMesh& m) { m.m_nodes[9].m_springs[0]->m_force.SetSize(4); },
         true},
        {"a spring into another mesh",
         [&](CMesh& m) { m.m_nodes[1].ConnectTo(other.m_nodes[0], 1.0f, 0.1f, 0.0f); }, false},
        {"a spring from another mesh",
         [&](CMesh& m) { other.m_nodes[1].ConnectTo(m.m_nodes[2], 1.0f, 0.1f, 0.0f); }, false},
        {"a spring to a node on its own",
         [&](CMesh& m) { m.m_nodes[4].ConnectTo(alone, 1.0f, 0.1f, 0.0f); }, false},
        {"a spring made on its own into another mesh",
         [&](CMesh& m) { CSpring(&m.m_nodes[4], &other.m_nodes[1], 1.0f, 0.1f, 0.0f); }, false},
    };
    auto fast = Lattice(4, 4, 4, true, 0.1f, PushCorners);
    auto reference = Lattice(4, 4, 4, true, 0.1f, PushCorners);
    fast->SetStepThreads(2);
    int step = 0;
    for (const Write& w : writes) {
        SCOPED_TRACE(w.what);
        ++step;
        // Stepping first means that the write meets a mesh whose state for stepping has already
        // been set up, not a fresh one.
        fast->Step(0.1f, 0.05f);
        reference::Step(*reference, 0.1f, 0.05f);
        // A refused write must not count as a change of connections, so the version has to be the
        // same afterwards.
        const std::uint64_t version = fast->TopologyVersion();
        if (w.lengthError) {
            EXPECT_THROW(w.write(*fast), std::length_error);
        } else {
            EXPECT_THROW(w.write(*fast), std::invalid_argument);
        }
        EXPECT_EQ(fast->TopologyVersion(), version);
        // A spring that is refused must not stay behind in the list of either end, which would
        // leave it half connected.
        EXPECT_TRUE(other.m_nodes[0].m_springs.empty() && other.m_nodes[1].m_springs.empty());
        EXPECT_TRUE(alone.m_springs.empty());
        // Two steps, so that a trace of the refused write that only takes effect later is caught
        // as well.
        for (int s = 0; s < 2; ++s) {
            fast->Step(0.1f, 0.05f);
            reference::Step(*reference, 0.1f, 0.05f);
        }
        // The number passed counts the writes, not the time steps; it only labels the message.
        ExpectSameState(*fast, *reference, step);
        if (HasFailure()) {
            return;
        }
    }
}
