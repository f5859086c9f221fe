/*
 * Pins down how nodes and springs behave one at a time: how joining two nodes fills both spring
 * lists, what force a spring computes from its ends' positions and velocities, and who releases a
 * spring when nodes go away. Most force tests place the nodes first, join them and then evaluate,
 * because the rest length is fixed from the distance at the moment of joining. The later tests
 * look through to the storage behind the objects, checking that records keep their addresses and
 * that its spring count falls back to zero.
 */
#include "network/Spring.h"

#include "network/Mesh.h"
#include "network/Node.h"
#include "network/storage/MeshStorage.h"

#include <cmath>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {
void Place(CNode& node, float x, float y, float z) {
    node.m_position.Set(x, y, z);
}

// A tolerance of 0 asks for exact values. The ASSERT leaves only this helper, so the calling test
// carries on after a wrong element count.
void ExpectVector(const CVector& v, float x, float y, float z, float tolerance = 1e-6f) {
    ASSERT_EQ(v.Count(), 3);
    EXPECT_NEAR(v[0], x, tolerance);
    EXPECT_NEAR(v[1], y, tolerance);
    EXPECT_NEAR(v[2], z, tolerance);
}
} // namespace

TEST(NodeTest, ConstructionDefaults) {
    const CNode node;
    for (const CVectorView* v :
         {&node.m_externalForce, &node.m_totalForce, &node.m_savedPosition, &node.m_savedVelocity,
          &node.m_position, &node.m_velocity, &node.m_acceleration}) {
        ExpectVector(*v, 0, 0, 0, 0);
    }
    EXPECT_EQ(node.m_mass, 1.0f);
    EXPECT_EQ(node.m_lastForceMagnitude, 0.0f);
    EXPECT_FALSE(node.m_fixed);
    EXPECT_FALSE(node.m_visited);
    EXPECT_TRUE(node.m_springs.empty());
    EXPECT_TRUE(node.m_springSigns.empty());
    EXPECT_EQ(node.CurrentSpring(), nullptr);
}

// The node that ConnectTo is called on becomes the first end and gets sign +1; the argument
// becomes the second end with sign -1. Both lists hold the same spring object.
TEST(NodeTest, ConnectToAppendsSpringAndSigns) {
    CNode a, b;
    Place(b, 1, 0, 0);
    a.ConnectTo(b, 1.5f, 0.4f, 0.0f);
    ASSERT_EQ(a.m_springs.size(), 1u);
    ASSERT_EQ(b.m_springs.size(), 1u);
    EXPECT_EQ(a.m_springs[0], b.m_springs[0]);
    EXPECT_EQ(a.m_springSigns.back(), 1.0f);
    EXPECT_EQ(b.m_springSigns.back(), -1.0f);

    CSpring& s = *a.m_springs[0];
    EXPECT_EQ(s.m_node1, &a);
    EXPECT_EQ(s.m_node2, &b);
    EXPECT_EQ(s.m_springConstant, 1.5f);
    EXPECT_EQ(s.m_damping, 0.4f);
    EXPECT_EQ(s.m_forceMagnitude, 0.0f);
    ASSERT_EQ(s.m_endFactors.Count(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(s.m_endFactors[i], 1.0f);
    }
    ExpectVector(s.m_force, 0, 0, 0, 0);

    // No test for an existing spring: joining twice gives two springs.
    b.ConnectTo(a, 1.5f, 0.4f, 0.0f);
    // The second call came from b, so the signs of the new spring are the other way round from the
    // first one.
    EXPECT_EQ(a.m_springs.size(), 2u);
    EXPECT_EQ(b.m_springs.size(), 2u);
    EXPECT_EQ(a.m_springSigns.back(), -1.0f);
    EXPECT_EQ(b.m_springSigns.back(), 1.0f);
}

TEST(NodeTest, ConnectToItselfCreatesNoSpring) {
    CNode a;
    a.ConnectTo(a, 1.5f, 0.4f, 0.0f);
    EXPECT_TRUE(a.m_springs.empty());
    EXPECT_TRUE(a.m_springSigns.empty());
}

// The cursor is a plain index into the spring list. An index equal to the list's size, here 2,
// gives null and not an out-of-range read.
TEST(NodeTest, CursorWalksTheSprings) {
    CNode a, b, c;
    a.ConnectTo(b, 1, 0, 0);
    a.ConnectTo(c, 1, 0, 0);
    a.m_springCursor = 0;
    EXPECT_EQ(a.CurrentSpring(), a.m_springs[0]);
    a.m_springCursor = 1;
    EXPECT_EQ(a.CurrentSpring(), a.m_springs[1]);
    a.m_springCursor = 2;
    EXPECT_EQ(a.CurrentSpring(), nullptr);
}

// The list of b holds a's spring, c's spring and a's second one. Detaching a has to take out the
// first and the third, with their signs, and leave c's spring between them alone.
TEST(NodeTest, DetachRemovesSpringsFromOtherEndsInStep) {
    CNode a, b, c;
    a.ConnectTo(b, 1, 0, 0);
    c.ConnectTo(b, 1, 0, 0);
    a.ConnectTo(b, 1, 0, 0);
    CSpring* kept = c.m_springs[0];
    a.DetachSprings();
    EXPECT_TRUE(a.m_springs.empty());
    EXPECT_TRUE(a.m_springSigns.empty());
    ASSERT_EQ(b.m_springs.size(), 1u);
    EXPECT_EQ(b.m_springs[0], kept);
    ASSERT_EQ(b.m_springSigns.size(), 1u);
    EXPECT_EQ(b.m_springSigns[0], -1.0f);
}

TEST(SpringTest, OtherEnd) {
    CNode a, b, stranger;
    a.ConnectTo(b, 1, 0, 0);
    const CSpring& s = *a.m_springs[0];
    EXPECT_EQ(s.OtherEnd(&a), &b);
    EXPECT_EQ(s.OtherEnd(&b), &a);
    // A node that is neither end gives null, and so does a null argument; neither is mistaken for
    // "not the first end, so return the first".
    EXPECT_EQ(s.OtherEnd(&stranger), nullptr);
    EXPECT_EQ(s.OtherEnd(nullptr), nullptr);
}

struct RestLengthCase {
    float preTension;
    float restLength;
};

class RestLengthTest : public ::testing::TestWithParam<RestLengthCase> {};

// The ends are 1 apart when joined, so a pre-tension of 0.1 gives a rest length of 0.9. A negative
// one makes the spring longer than the gap: -0.5 gives 1.5.
TEST_P(RestLengthTest, FollowsPreTension) {
    CNode a, b;
    Place(b, 1, 0, 0);
    a.ConnectTo(b, 1.5f, 0.4f, GetParam().preTension);
    EXPECT_FLOAT_EQ(a.m_springs[0]->m_restLength, GetParam().restLength);
}

INSTANTIATE_TEST_SUITE_P(PreTension, RestLengthTest,
                         ::testing::Values(RestLengthCase{0.0f, 1.0f}, RestLengthCase{0.1f, 0.9f},
                                           RestLengthCase{1.0f, 0.0f},
                                           RestLengthCase{-0.5f, 1.5f}));

TEST(SpringTest, AtRestLengthAndRestGivesNoForce) {
    CNode a, b;
    Place(b, 1, 0, 0);
    a.ConnectTo(b, 1.5f, 0.4f, 0.0f);
    CSpring& s = *a.m_springs[0];
    s.ComputeForce();
    EXPECT_EQ(s.m_forceMagnitude, 0.0f);
    ExpectVector(s.m_force, 0, 0, 0, 0);
}

TEST(SpringTest, StretchedSpringPullsFirstEndTowardsSecond) {
    CNode a, b;
    Place(b, 1, 0, 0);
    a.ConnectTo(b, 1.5f, 0.4f, 0.1f);
    CSpring& s = *a.m_springs[0];
    s.ComputeForce();
    // The rest length is 0.9 and the length 1, so the magnitude is 1.5 * (0.9 - 1) = -0.15:
    // negative means stretched. The force vector is the one on the first end, which points along
    // +x to the second.
    EXPECT_FLOAT_EQ(s.m_forceMagnitude, -0.15f);
    ExpectVector(s.m_force, 0.15f, 0, 0);
}

struct DampingCase {
    const char* name;
    float secondEnd[3];
    // The test negates these and multiplies them by the damping, since the force on the first end
    // opposes its own velocity.
    float expectedForce[3]; // in units of the damping coefficient
};

class DampingTest : public ::testing::TestWithParam<DampingCase> {};

// The damping term weights each velocity component by the square of the same
// component of the direction; it is not a projection onto the spring axis.
TEST_P(DampingTest, IsElementWise) {
    const DampingCase& c = GetParam();
    const float damping = 0.4f;
    CNode a, b;
    Place(b, c.secondEnd[0], c.secondEnd[1], c.secondEnd[2]);
    // Joining after placing b, with no pre-tension, makes the rest length equal to the distance.
    // The elastic part is then zero and the damping term is all that remains.
    a.ConnectTo(b, 1.5f, damping, 0.0f);
    a.m_velocity.Set(1, 0, 0);
    CSpring& s = *a.m_springs[0];
    s.ComputeForce();
    ExpectVector(s.m_force, -damping * c.expectedForce[0], -damping * c.expectedForce[1],
                 -damping * c.expectedForce[2]);
}

// Diagonal is the case that tells the two rules apart: the direction is (0.707, 0.707, 0), so
// weighting by squares gives (0.5, 0, 0), where a projection would give (0.5, 0.5, 0). In Across
// the direction has no x component, so the x velocity is not damped at all.
INSTANTIATE_TEST_SUITE_P(Directions, DampingTest,
                         ::testing::Values(DampingCase{"AlongX", {1, 0, 0}, {1, 0, 0}},
                                           DampingCase{"Diagonal", {1, 1, 0}, {0.5f, 0, 0}},
                                           DampingCase{"Across", {0, 1, 0}, {0, 0, 0}}),
                         [](const auto& info) { return info.param.name; });

TEST(SpringTest, CoincidentEndsGiveNoForce) {
    CNode a, b;
    Place(b, 1, 0, 0);
    a.ConnectTo(b, 1.5f, 0.4f, 0.0f);
    // Moved only after joining, so the rest length stays 1 while the length drops to 0. The
    // magnitude is still 1.5 * (1 - 0) = 1.5, but without a direction neither the elastic part nor
    // the damping of b's velocity may reach the force vector.
    Place(b, 0, 0, 0);
    b.m_velocity.Set(0, 3, 0);
    CSpring& s = *a.m_springs[0];
    s.ComputeForce();
    ExpectVector(s.m_force, 0, 0, 0, 0);
    EXPECT_FLOAT_EQ(s.m_forceMagnitude, 1.5f);
}

TEST(SpringTest, EvaluatingTwiceGivesTheSameForce) {
    CNode a, b;
    Place(a, 0.1f, 0.2f, 0.3f);
    Place(b, 1, -1, 0.5f);
    a.ConnectTo(b, 1.5f, 0.4f, 0.1f);
    a.m_velocity.Set(0.3f, -0.2f, 0.1f);
    CSpring& s = *a.m_springs[0];
    s.ComputeForce();
    // The numbers are copied out because the second evaluation writes into the same force
    // elements. Equality is exact: evaluating must overwrite the force, not add to it.
    const float first[3] = {s.m_force[0], s.m_force[1], s.m_force[2]};
    s.ComputeForce();
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(s.m_force[i], first[i]);
    }
}

// A spring's record never moves while the storage grows by chunks and slots
// are released and handed out again: its field views keep naming it, and
// what the fields write is what the storage's halves hold.
TEST(SpringTest, RecordsStayWhereTheyAreAsTheStorageGrows) {
    CMesh mesh(3, 1, 1, 1.0f);
    CNode* nodes = mesh.m_nodes.get();
    Place(nodes[1], 1, 0, 0);
    Place(nodes[2], 0, 2, 0);
    nodes[0].ConnectTo(nodes[1], 1.5f, 0.4f, 0.1f);
    CSpring& first = *nodes[0].m_springs[0];
    const float* force = first.m_force.Data();
    // Past the first chunk, with released slots handed out again on the way.
    for (int s = 0; s < 40000; ++s) {
        nodes[1].ConnectTo(nodes[2], 1.0f, 0.0f, 0.0f);
        if (s % 3 == 0) {
            CSpring* const doomed[] = {nodes[2].m_springs.back()};
            mesh.RemoveSprings(doomed);
        }
    }
    MeshStorage& storage = *nodes[0].Storage();
    // Without this the loop might have stayed inside the first chunk, and the address checks below
    // would prove nothing about growth.
    ASSERT_GT(storage.SpringSlotLimit(), std::int32_t{1} << MeshStorage::kChunkShift);
    EXPECT_EQ(first.m_force.Data(), force);
    EXPECT_EQ(nodes[0].m_springs[0], &first);
    first.m_damping = 0.25f;
    EXPECT_EQ(storage.Parameters(first.Slot()).damping, 0.25f);
    // Joined at distance 1 with a pre-tension of 0.1, hence 0.9.
    EXPECT_EQ(storage.Parameters(first.Slot()).restLength, 0.9f);
    first.ComputeForce();
    EXPECT_EQ(storage.Force(first.Slot()).force, force);
    // Stretched by 0.1 at a constant of 1.5. The new damping adds nothing, since both ends are at
    // rest.
    ExpectVector(first.m_force, 0.15f, 0.0f, 0.0f);
    // The magnitude sits as the fourth float behind the three force components of the record.
    EXPECT_EQ(float(first.m_forceMagnitude), storage.Force(first.Slot()).force[3]);
}

// Whichever end goes first deletes the spring and removes it from the other
// end's list; the spring's record goes back to its storage exactly once.
TEST(SpringTest, EachSpringIsDeletedOnceByTheEndDestroyedFirst) {
    CNode hub;
    std::vector<std::unique_ptr<CNode>> others;
    for (int i = 0; i < 4; ++i) {
        others.push_back(std::make_unique<CNode>());
        Place(*others.back(), float(i + 1), 0, 0);
        hub.ConnectTo(*others.back(), 1, 0, 0);
    }
    hub.ConnectTo(*others[1], 1, 0, 0); // a second spring between the same two nodes
    others[2]->ConnectTo(*others[3], 1, 0, 0);
    // Four springs to the others plus the doubled one. The sixth, between others[2] and others[3],
    // was not made from the hub and is not counted in its storage.
    ASSERT_EQ(hub.Storage()->SpringCount(), 5);
    // This node held two of the hub's springs, the doubled pair, so the count drops from 5 to 3.
    others[1].reset();
    EXPECT_EQ(hub.Storage()->SpringCount(), 3);
    EXPECT_EQ(hub.m_springs.size(), 3u);
    others.clear();
    EXPECT_EQ(hub.Storage()->SpringCount(), 0);
    EXPECT_TRUE(hub.m_springs.empty());
}

TEST(SpringTest, ArrayDestructionDeletesEachSpringOnce) {
    constexpr int kNodes = 5;
    CMesh mesh(kNodes, 1, 1, 1.0f);
    int created = 0;
    for (int i = 0; i < kNodes; ++i) {
        for (int j = i + 1; j < kNodes; ++j) {
            mesh.m_nodes[j].ConnectTo(mesh.m_nodes[i], 1.0f, 0.0f, 0.0f);
            ++created;
        }
    }
    mesh.m_nodes[0].ConnectTo(mesh.m_nodes[1], 1.0f, 0.0f, 0.0f);
    ++created;
    // Reached through a node, so the reference has to be taken before the nodes are destroyed. The
    // count is read from it afterwards, which relies on the storage outliving the node array.
    const MeshStorage& storage = *mesh.m_nodes[0].Storage();
    ASSERT_EQ(storage.SpringCount(), created);
    mesh.m_nodes.reset();
    EXPECT_EQ(storage.SpringCount(), 0);
}

// Springs between the same two nodes: releasing the mesh must not search the
// other end's list once per spring (that took seconds for a few hundred
// thousand springs). The test's time limit catches the quadratic release,
// by the mesh's destructor and by node after node alike.
TEST(SpringTest, ManyParallelSpringsAreReleasedOnceEach) {
    constexpr int kSprings = 600000;
    const auto build = [](CMesh& mesh) {
        mesh.m_nodes[1].m_position.Set(1, 0, 0);
        for (int s = 0; s < kSprings; ++s) {
            // The joining node alternates, so both lists carry a mix of +1 and -1 signs.
            mesh.m_nodes[s % 2].ConnectTo(mesh.m_nodes[1 - s % 2], 1.0f, 0.0f, 0.0f);
        }
        // One spring leads elsewhere, so the release also has to deal with a list whose springs do
        // not all end at the same node.
        mesh.m_nodes[1].ConnectTo(mesh.m_nodes[2], 1.0f, 0.0f, 0.0f);
    };
    {
        CMesh mesh(3, 1, 1, 1.0f);
        build(mesh);
    }
    CMesh mesh(3, 1, 1, 1.0f);
    build(mesh);
    const MeshStorage& storage = *mesh.m_nodes[0].Storage();
    EXPECT_EQ(storage.SpringCount(), kSprings + 1);
    mesh.m_nodes.reset();
    EXPECT_EQ(storage.SpringCount(), 0);
}
