/*
 * Checks that removing springs from a mesh leaves the remaining lists, counters, cursors and later
 * steps as they should be. Springs are chosen by their position in one fixed order over the mesh,
 * not by pointer, so that the same choice can be made in two separate meshes. Such positions hold
 * only until the next removal, after which they have to be chosen anew. Expected results come from
 * an edited copy of the connections, from hand calculation, or from a second mesh stepped by the
 * reference step.
 */
#include "../ReferenceStep.h"
#include "MeshComparison.h"
#include "network/cut/Cut.h"
#include "network/storage/MeshStorage.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <random>

namespace {
using cuttest::Connections;
using cuttest::ConnectionsOf;

// A spring is listed at both of its ends; taking it only where the node is its m_node1 yields it
// once. The order follows node index and then list order, so meshes with equal connections give
// matching positions.
std::vector<CSpring*> SpringsInIndexOrder(CMesh& mesh) {
    std::vector<CSpring*> springs;
    for (std::int32_t n = 0; n < mesh.m_nodeCount; ++n) {
        for (CSpring* s : mesh.m_nodes[n].m_springs) {
            if (s->m_node1 == &mesh.m_nodes[n]) {
                springs.push_back(s);
            }
        }
    }
    return springs;
}

// Every third spring, chosen in index order.
std::vector<std::size_t> EveryThird(std::size_t count) {
    std::vector<std::size_t> chosen;
    for (std::size_t i = 0; i < count; i += 3) {
        chosen.push_back(i);
    }
    return chosen;
}

// Positions must be below the mesh's current spring count, as they are not checked here.
std::vector<CSpring*> Pick(CMesh& mesh, const std::vector<std::size_t>& positions) {
    const std::vector<CSpring*> all = SpringsInIndexOrder(mesh);
    std::vector<CSpring*> picked;
    picked.reserve(positions.size());
    for (std::size_t p : positions) {
        picked.push_back(all[p]);
    }
    return picked;
}

TEST(SpringRemoval, OtherSpringsKeepTheirPlacesAndRepeatsOrStrangersAreSkipped) {
    CMesh mesh(4, 4, 4, 0.2f);
    mesh.BuildLattice(true, 1.5f, 0.4f, 0.0f);
    CMesh other(2, 1, 1, 0.2f);
    // Two nodes in a row, so a single spring that belongs to a different mesh.
    other.BuildLattice(true, 1.5f, 0.4f, 0.0f);
    // Made on its own between two nodes of the mesh: listed nowhere.
    CSpring loose(&mesh.m_nodes[0], &mesh.m_nodes[5], 1.0f, 0.0f, 0.0f);

    const Connections before = ConnectionsOf(mesh);
    const std::vector<CSpring*> all = SpringsInIndexOrder(mesh);
    // 144 springs along the axes (3 * 16 in each of three directions) and 4 diagonals in each of
    // the 27 cells, 108 more.
    ASSERT_EQ(all.size(), 252u);
    std::vector<CSpring*> doomed = Pick(mesh, EveryThird(all.size()));
    // Ends of the doomed springs, each as (node, other end, sign) entries.
    std::vector<std::vector<std::pair<std::int32_t, float>>> expected = before;
    for (const CSpring* s : doomed) {
        for (const CNode* end : {s->m_node1, s->m_node2}) {
            auto& list = expected[static_cast<std::size_t>(end->Index())];
            const std::pair<std::int32_t, float> entry{s->OtherEnd(end)->Index(),
                                                       end == s->m_node1 ? 1.0f : -1.0f};
            // The entry is there to be found because the doomed springs were read from these same
            // lists. Erasing in place keeps the order of the others, which the comparison below
            // depends on: a removal that filled gaps with the last entry would fail it.
            list.erase(std::find(list.begin(), list.end(), entry));
        }
    }
    // Positions 0, 3, ..., 249 make 84 springs. The count is taken before the four extra entries,
    // none of which may add to the result: a repeat, a null, another mesh's spring and the
    // unlisted one.
    const std::size_t unique = doomed.size();
    doomed.push_back(doomed.front());
    doomed.push_back(nullptr);
    doomed.push_back(other.m_nodes[0].m_springs[0]);
    doomed.push_back(&loose);
    const std::uint64_t version = mesh.TopologyVersion();

    EXPECT_EQ(mesh.RemoveSprings(doomed), static_cast<std::int64_t>(unique));
    EXPECT_EQ(ConnectionsOf(mesh), expected);
    EXPECT_GT(mesh.TopologyVersion(), version);
    // The storage also counts the loose spring, although no node lists it: 252 - 84 + 1 = 169.
    EXPECT_EQ(mesh.m_nodes[0].Storage()->SpringCount(),
              static_cast<std::int64_t>(252 - unique + 1)); // + the loose one
    EXPECT_EQ(other.m_nodes[0].m_springs.size(), 1u);
    EXPECT_EQ(mesh.RemoveSprings(std::vector<CSpring*>{}), 0);
}

TEST(SpringRemoval, TheCursorStaysOnItsEntry) {
    // Node 0 of a 3x3x3 lattice without diagonals has springs to 1, 3, 9.
    CMesh mesh(3, 3, 3, 0.2f);
    mesh.BuildLattice(false, 1.5f, 0.4f, 0.0f);
    CNode& node = mesh.m_nodes[4]; // centre of the bottom face: 5 springs
    ASSERT_EQ(node.m_springs.size(), 5u);
    CSpring* kept = node.m_springs[3];
    node.m_springCursor = 3;
    // Entry 1 lies before the cursor and entry 4 after it. Only the first shifts the kept spring,
    // from place 3 to 2, so the cursor has to drop by one to stay on it.
    EXPECT_EQ(mesh.RemoveSprings(std::vector<CSpring*>{node.m_springs[1], node.m_springs[4]}), 2);
    ASSERT_EQ(node.m_springs.size(), 3u);
    EXPECT_EQ(node.CurrentSpring(), kept);

    CNode& end = mesh.m_nodes[13];
    // A cursor equal to the list size stands past the last entry, and has to follow the size down
    // when the list shrinks. Node 13 is the centre with six neighbours and lost at most one spring
    // above, so entry 0 still exists.
    end.m_springCursor = end.m_springs.size();
    mesh.RemoveSprings(std::vector<CSpring*>{end.m_springs[0]});
    EXPECT_EQ(end.m_springCursor, end.m_springs.size());
    EXPECT_EQ(end.CurrentSpring(), nullptr);
}

TEST(SpringRemoval, ANodeLeftWithoutSpringsMovesOnItsOwn) {
    CMesh mesh(2, 1, 1, 0.2f);
    mesh.BuildLattice(false, 1.5f, 0.4f, 0.0f);
    mesh.m_nodes[1].m_externalForce.Set(0.0f, -0.1f, 0.0f);
    ASSERT_EQ(mesh.RemoveSprings(std::vector<CSpring*>{mesh.m_nodes[0].m_springs[0]}), 1);
    mesh.Step(0.1f, 0.05f);
    // As a free node: one retry, moved by the velocity of the first update.
    EXPECT_FLOAT_EQ(mesh.m_nodes[1].m_position[1], -1.005f);
    EXPECT_FLOAT_EQ(mesh.m_nodes[1].m_velocity[1], -0.05f);
    // No force reaches node 0 once the spring is gone, so its values are compared exactly.
    EXPECT_EQ(mesh.m_nodes[0].m_position[1], -1.0f);
    EXPECT_EQ(mesh.m_nodes[0].m_velocity[1], 0.0f);
}

TEST(SpringRemoval, ManySpringsOfOneNodeGoInLinearTime) {
    // A star: a quadratic removal would run far past the test's timeout.
    constexpr std::int32_t kArms = 200000;
    CMesh mesh(kArms + 1, 1, 1, 1.0f);
    mesh.BuildLattice(false, 1.0f, 0.0f, 0.0f);
    // The row of kArms + 1 nodes is built with kArms springs. They all go first, so that node 0
    // starts the star with an empty list.
    ASSERT_EQ(mesh.RemoveSprings(SpringsInIndexOrder(mesh)), kArms);
    for (std::int32_t n = 1; n < kArms; ++n) {
        mesh.m_nodes[0].ConnectTo(mesh.m_nodes[n], 1.0f, 0.0f, 0.0f);
    }
    std::vector<CSpring*> half;
    // Taking every second entry leaves survivors scattered through the whole list. Of 199999
    // springs, places 0 to 199998 in steps of two give 100000 to remove and leave 99999.
    for (std::size_t s = 0; s < mesh.m_nodes[0].m_springs.size(); s += 2) {
        half.push_back(mesh.m_nodes[0].m_springs[s]);
    }
    EXPECT_EQ(mesh.RemoveSprings(half), static_cast<std::int64_t>(half.size()));
    EXPECT_EQ(mesh.m_nodes[0].m_springs.size(), static_cast<std::size_t>(kArms - 1) / 2);
}

// The fast step with its rebuilt tables against the reference step, with the
// same springs removed between steps, at one thread and at eight.
TEST(SpringRemoval, StepsAsTheReferenceWithTheSameRemovals) {
    for (int threads : {1, 8}) {
        auto fast = cuttest::PulledLattice(17);
        auto slow = cuttest::PulledLattice(17);
        fast->SetStepThreads(threads);
        // Seeded anew for each thread count, so both runs draw from the same random sequence.
        std::mt19937 random(7);
        for (int round = 0; round < 5; ++round) {
            for (int step = 0; step < 2; ++step) {
                fast->StepWithFloor(0.1f, 0.05f, -0.9f);
                reference::StepWithFloor(*slow, 0.1f, 0.05f, -0.9f);
            }
            const std::size_t count = SpringsInIndexOrder(*fast).size();
            std::vector<std::size_t> chosen;
            // The range is inclusive, and count - 1 would wrap around for a mesh without springs;
            // removing at most a twentieth per round keeps it far from that.
            std::uniform_int_distribution<std::size_t> any(0, count - 1);
            for (std::size_t i = 0; i < count / 20; ++i) {
                chosen.push_back(any(random));
            }
            std::sort(chosen.begin(), chosen.end());
            // Draws can repeat, and a repeated spring is removed and counted once, so without this
            // the returned count could fall short of the number chosen.
            chosen.erase(std::unique(chosen.begin(), chosen.end()), chosen.end());
            ASSERT_EQ(fast->RemoveSprings(Pick(*fast, chosen)),
                      static_cast<std::int64_t>(chosen.size()));
            // Pick runs again on the slow mesh because the pointers belong to the fast one; only
            // the positions are shared.
            ASSERT_EQ(slow->RemoveSprings(Pick(*slow, chosen)),
                      static_cast<std::int64_t>(chosen.size()));
            fast->StepWithFloor(0.1f, 0.05f, -0.9f);
            reference::StepWithFloor(*slow, 0.1f, 0.05f, -0.9f);
            cuttest::ExpectSameState(*fast, *slow,
                                     "threads " + std::to_string(threads) + ", round " +
                                         std::to_string(round));
            // A failed assertion in ExpectSameState returns from that helper alone. Without this
            // check the later rounds would go on with meshes that have already parted.
            if (HasFatalFailure()) {
                return;
            }
        }
    }
}
} // namespace
