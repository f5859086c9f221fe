/*
 * Checks the generated lattice: how many nodes and springs it has, where the nodes lie, how
 * coordinates map to indices, and in which order springs enter a node's list. Most tests construct
 * a CMesh with its sizes and node mass, call BuildLattice to place and join the nodes, and then
 * read the public node and spring fields. Later tests change a built mesh through SetParameters or
 * Rotate and check what must stay as it was. Empty and non-lattice meshes are covered as well, and
 * the last tests check mesh serials and the default simulation parameters.
 */
#include "network/Mesh.h"
#include "network/SimulationParameters.h"
#include "network/Spring.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <set>
#include <tuple>
#include <vector>

namespace {
// Walks the node lists and drops duplicates, since each spring is listed at both of its ends. The
// set is ordered by address, so two calls give the same order as long as the springs are not
// reallocated between them.
std::set<const CSpring*> Springs(const CMesh& mesh) {
    std::set<const CSpring*> springs;
    for (int n = 0; n < mesh.m_nodeCount; ++n) {
        springs.insert(mesh.m_nodes[n].m_springs.begin(), mesh.m_nodes[n].m_springs.end());
    }
    return springs;
}

double Distance(const CNode& a, const CNode& b) {
    return (a.m_position - b.m_position).Norm();
}

// Pointer subtraction, valid only for a node in this mesh's own array.
int IndexOf(const CMesh& mesh, const CNode* node) {
    return static_cast<int>(node - mesh.Nodes());
}
} // namespace

struct SizeCase {
    int nx, ny, nz;
    bool diagonal;
    int nodes;
    int springs;
};

class LatticeSizeTest : public ::testing::TestWithParam<SizeCase> {};

// Counts the springs in two ways: as distinct objects and as list entries. Together they catch a
// spring that is missing at one end, which the number of distinct springs alone would not show.
TEST_P(LatticeSizeTest, NodeAndSpringCounts) {
    const SizeCase& c = GetParam();
    CMesh mesh(c.nx, c.ny, c.nz, 0.2f);
    mesh.BuildLattice(c.diagonal, 1.5f, 0.4f, 0.0f);
    EXPECT_EQ(mesh.m_nodeCount, c.nodes);
    EXPECT_TRUE(mesh.m_isLattice);
    std::size_t entries = 0;
    for (int n = 0; n < mesh.m_nodeCount; ++n) {
        const CNode& node = mesh.m_nodes[n];
        EXPECT_EQ(node.m_mass, 0.2f);
        // The two lists run in parallel: entry e of the signs belongs to entry e of the springs.
        ASSERT_EQ(node.m_springs.size(), node.m_springSigns.size());
        entries += node.m_springs.size();
    }
    EXPECT_EQ(Springs(mesh).size(), static_cast<std::size_t>(c.springs));
    EXPECT_EQ(entries, 2u * c.springs) << "each spring is listed once at each end";
}

// Springs are the axis neighbours plus, with diagonals, four per cell. For 5 x 3 x 2 that is 24 +
// 20 + 15 = 59 along the axes and 8 cells times 4 = 32. The 4 x 2 x 1 lattice is flat and has no
// cells, hence 6 + 4 = 10. In the last case the product of the sizes is positive, 16, yet the mesh
// must be empty, so each size has to be checked by itself.
INSTANTIATE_TEST_SUITE_P(
    Sizes, LatticeSizeTest,
    ::testing::Values(SizeCase{4, 4, 4, true, 64, 252}, SizeCase{3, 3, 3, true, 27, 86},
                      SizeCase{4, 4, 4, false, 64, 144}, SizeCase{1, 1, 1, true, 1, 0},
                      SizeCase{4, 2, 1, true, 8, 10}, SizeCase{5, 3, 2, true, 30, 59 + 32},
                      SizeCase{0, 4, 4, true, 0, 0}, SizeCase{4, -1, 4, true, 0, 0},
                      SizeCase{-2, -2, 4, true, 0, 0}));

// With one size zero there is no node array at all. The calls at the end have no result to check;
// they must simply return without touching a node.
TEST(LatticeTest, EmptyLatticeIsSafe) {
    CMesh mesh(0, 3, 3, 1.0f);
    mesh.BuildLattice(true, 1.5f, 0.4f, 0.0f);
    EXPECT_EQ(mesh.m_nodeCount, 0);
    EXPECT_EQ(mesh.Nodes(), nullptr);
    EXPECT_EQ(mesh.LatticeNode(0, 0, 0), nullptr);
    mesh.SetParameters(1, 1, 1, 0);
    mesh.Rotate(10, 20, 30);
    mesh.Step(0.1f, 0.05f);
    mesh.StepWithFloor(0.1f, 0.05f, -2.0f);
}

// A coordinate is index / half - 1, where half is n / 2. For n = 4 that gives -1, -0.5, 0 and 0.5,
// so the last node stops short of +1; for n = 3 half is 1.5 and is not cut to 1. The comparison is
// exact, so the expected values are computed in double and rounded to float once.
TEST(LatticeTest, PlacementOnTheHalfSizeGrid) {
    struct Case {
        int n;
        std::vector<float> coordinates;
    };
    for (const Case& c : {Case{4, {-1.0f, -0.5f, 0.0f, 0.5f}},
                          Case{3, {-1.0f, float(1 / 1.5 - 1), float(2 / 1.5 - 1)}}}) {
        CMesh mesh(c.n, c.n, c.n, 0.2f);
        mesh.BuildLattice(true, 1.5f, 0.4f, 0.0f);
        for (int i = 0; i < c.n; ++i) {
            for (int j = 0; j < c.n; ++j) {
                for (int k = 0; k < c.n; ++k) {
                    const CNode& node = *mesh.LatticeNode(i, j, k);
                    EXPECT_EQ(node.m_position[0], c.coordinates[i]);
                    EXPECT_EQ(node.m_position[1], c.coordinates[j]);
                    EXPECT_EQ(node.m_position[2], c.coordinates[k]);
                }
            }
        }
    }
}

// The index is i + 4 * j + 8 * k here, so (1, 1, 0) is 1 + 4 = 5. All three axes share the half of
// 2: with a half from its own size of 2, the y of node 5 would be 0 and not -0.5.
TEST(LatticeTest, AddressingAndFlatLattice) {
    CMesh mesh(4, 2, 1, 0.2f);
    mesh.BuildLattice(true, 1.5f, 0.4f, 0.0f);
    // Node 5 is (1, 1, 0): x fastest, z slowest; half is 2.
    const CNode& node5 = mesh.m_nodes[5];
    EXPECT_EQ(mesh.LatticeNode(1, 1, 0), &node5);
    EXPECT_EQ(node5.m_position[0], -0.5f);
    EXPECT_EQ(node5.m_position[1], -0.5f);
    EXPECT_EQ(node5.m_position[2], -1.0f);
    const CNode& node0 = mesh.m_nodes[0];
    // The corner has only its x neighbour, node 1, and its y neighbour, node 4. ASSERT stops the
    // test before the two entries are indexed.
    ASSERT_EQ(node0.m_springs.size(), 2u);
    EXPECT_EQ(IndexOf(mesh, node0.m_springs[0]->OtherEnd(&node0)), 1);
    EXPECT_EQ(IndexOf(mesh, node0.m_springs[1]->OtherEnd(&node0)), 4);
    EXPECT_EQ(mesh.LatticeNode(3, 1, 0), &mesh.m_nodes[7]);
    // The plain index formula would give 4 here, a valid node at (0, 1, 0). Each coordinate must
    // therefore be checked against its own size, not just the resulting index.
    EXPECT_EQ(mesh.LatticeNode(4, 0, 0), nullptr) << "outside the lattice";
    EXPECT_EQ(mesh.LatticeNode(0, -1, 0), nullptr);
}

// The order of the springs in a node's list decides the order of its force sum.
TEST(LatticeTest, SpringOrderOfTheCentreNode) {
    // The centre has 6 axis and 8 diagonal springs, 14 entries. A sign of -1 marks the spring's
    // second end, +1 its first. The last two entries come from nodes with i = 2, which are joined
    // after the centre, so they follow the centre's own +1 entries.
    CMesh mesh(3, 3, 3, 0.2f);
    mesh.BuildLattice(true, 1.5f, 0.4f, 0.0f);
    const CNode* centre = mesh.LatticeNode(1, 1, 1);
    using Entry = std::tuple<int, int, int, float>;
    // Nodes are joined in the order i, j, k (k innermost); each node first
    // receives the springs of the nodes joined before it.
    const std::vector<Entry> expected = {{0, 0, 0, -1}, {0, 1, 1, -1}, {0, 2, 0, -1}, {1, 0, 1, -1},
                                         {1, 1, 0, -1}, {2, 1, 1, 1},  {1, 2, 1, 1},  {1, 1, 2, 1},
                                         {2, 2, 2, 1},  {0, 2, 2, 1},  {2, 0, 2, 1},  {0, 0, 2, 1},
                                         {2, 0, 0, -1}, {2, 2, 0, -1}};
    std::vector<Entry> actual;
    for (std::size_t s = 0; s < centre->m_springs.size(); ++s) {
        const int index = IndexOf(mesh, centre->m_springs[s]->OtherEnd(centre));
        // Undoes the index formula for size 3: index 16 gives 16 % 3 = 1, 16 / 3 % 3 = 2 and 16 /
        // 9 = 1, the node (1, 2, 1).
        actual.emplace_back(index % 3, index / 3 % 3, index / 9, centre->m_springSigns[s]);
    }
    EXPECT_EQ(actual, expected);
}

TEST(LatticeTest, RestLengthsFollowPreTension) {
    for (float preTension : {0.0f, 0.1f}) {
        CMesh mesh(4, 4, 4, 0.2f);
        mesh.BuildLattice(true, 1.5f, 0.4f, preTension);
        int axis = 0;
        int diagonal = 0;
        for (const CSpring* s : Springs(mesh)) {
            const double distance = Distance(*s->m_node1, *s->m_node2);
            EXPECT_FLOAT_EQ(s->m_restLength, float(distance * (1 - double(preTension))));
            (std::abs(distance - 0.5) < 1e-6 ? axis : diagonal)++;
            EXPECT_EQ(s->m_springConstant, 1.5f);
            EXPECT_EQ(s->m_damping, 0.4f);
        }
        // 3 axes times 3 * 4 * 4 neighbour pairs; the diagonals are 27 cells times 4.
        EXPECT_EQ(axis, 144);
        EXPECT_EQ(diagonal, 108);
    }
}

TEST(LatticeTest, BuildLatticeIgnoresAMeshNotGenerated) {
    CMesh mesh(2, 2, 2, 1.0f);
    mesh.m_isLattice = false;
    mesh.BuildLattice(true, 1.5f, 0.4f, 0.0f);
    EXPECT_TRUE(Springs(mesh).empty());
    // Not a lattice: every coordinate addresses the first node.
    EXPECT_EQ(mesh.LatticeNode(1, 1, 1), &mesh.m_nodes[0]);
    // Unlike in a lattice, coordinates out of range do not give null here.
    EXPECT_EQ(mesh.LatticeNode(99, 5, -3), &mesh.m_nodes[0]);
}

// SetParameters stores the new pre-tension on each spring but does not derive the rest length from
// it again; otherwise every rest length would shrink to 0.7 of its value.
TEST(LatticeTest, SetParametersKeepsRestLengths) {
    CMesh mesh(3, 3, 3, 0.2f);
    mesh.BuildLattice(true, 1.5f, 0.4f, 0.0f);
    std::vector<float> restLengths;
    for (const CSpring* s : Springs(mesh)) {
        restLengths.push_back(s->m_restLength);
    }
    mesh.SetParameters(0.7f, 3.5f, 0.1f, 0.3f);
    std::size_t i = 0;
    for (const CSpring* s : Springs(mesh)) {
        EXPECT_EQ(s->m_springConstant, 3.5f);
        EXPECT_EQ(s->m_damping, 0.1f);
        EXPECT_EQ(s->m_preTension, 0.3f);
        // Matching by position works only because both passes visit the springs in the same
        // address order, so SetParameters must not replace the spring objects.
        EXPECT_EQ(s->m_restLength, restLengths[i++]);
    }
    for (int n = 0; n < mesh.m_nodeCount; ++n) {
        EXPECT_EQ(mesh.m_nodes[n].m_mass, 0.7f);
    }
}

// Angles are in degrees. A turn by 90 about x takes (0, 1, 0) to (0, 0, 1), which also fixes the
// direction of the turn. The saved position must not turn along.
TEST(LatticeTest, RotateTurnsPositionsOnly) {
    CMesh mesh(2, 2, 2, 0.2f);
    mesh.BuildLattice(true, 1.5f, 0.4f, 0.0f);
    CNode& node = mesh.m_nodes[0];
    node.m_position.Set(0, 1, 0);
    node.m_savedPosition.Set(5, 6, 7);
    mesh.Rotate(0, 0, 0);
    EXPECT_EQ(node.m_position[1], 1.0f);
    mesh.Rotate(90, 0, 0);
    EXPECT_NEAR(node.m_position[0], 0, 1e-6);
    EXPECT_NEAR(node.m_position[1], 0, 1e-6);
    EXPECT_NEAR(node.m_position[2], 1, 1e-6);
    EXPECT_EQ(node.m_savedPosition[0], 5.0f);
}

TEST(LatticeTest, RotateKeepsDistances) {
    CMesh mesh(4, 4, 4, 0.2f);
    mesh.BuildLattice(true, 3.5f, 0.4f, 0.0f);
    std::vector<double> before;
    for (int a = 0; a < mesh.m_nodeCount; ++a) {
        for (int b = a + 1; b < mesh.m_nodeCount; ++b) {
            before.push_back(Distance(mesh.m_nodes[a], mesh.m_nodes[b]));
        }
    }
    // Distances would also survive a Rotate that did nothing, hence the check at the end that the
    // first corner has moved. The loops below repeat the pair order from above, so that before[i]
    // belongs to the same two nodes.
    mesh.Rotate(30, 30, 30);
    std::size_t i = 0;
    for (int a = 0; a < mesh.m_nodeCount; ++a) {
        for (int b = a + 1; b < mesh.m_nodeCount; ++b) {
            EXPECT_NEAR(Distance(mesh.m_nodes[a], mesh.m_nodes[b]), before[i++], 1e-5);
        }
    }
    // A turn about the origin moves the first corner away from (-1, -1, -1).
    EXPECT_GT(std::abs(mesh.m_nodes[0].m_position[0] + 1.0f), 0.1f);
}

// Stricter than being different: the mesh constructed later must have the larger serial.
TEST(MeshLifetimeTest, EveryMeshHasItsOwnSerial) {
    const CMesh mesh(1, 1, 1, 1.0f);
    const CMesh other(1, 1, 1, 1.0f);
    EXPECT_GT(other.Serial(), mesh.Serial());
}

TEST(SimulationParametersTest, DefaultsAndSetDefaults) {
    SimulationParameters p;
    const auto expectDefaults = [](const SimulationParameters& q) {
        EXPECT_TRUE(q.diagonalSprings);
        EXPECT_EQ(q.sizeX, 4);
        EXPECT_EQ(q.sizeY, 4);
        EXPECT_EQ(q.sizeZ, 4);
        EXPECT_EQ(q.nodeMass, 0.2f);
        EXPECT_EQ(q.springConstant, 1.5f);
        EXPECT_EQ(q.damping, 0.4f);
        EXPECT_EQ(q.preTension, 0.0f);
        EXPECT_EQ(q.timeIncrement, 0.1f);
        EXPECT_EQ(q.minNodeForce, 0.05f);
        EXPECT_EQ(q.tearStrain, std::numeric_limits<float>::infinity());
    };
    expectDefaults(p);
    // The values follow the declaration order of the members, so reordering them changes what is
    // set here. They differ from the defaults, such as size 3 against 4, so a SetDefaults that
    // left them alone would fail the second check.
    p = SimulationParameters{false, 3, 3, 3, 1.0f, 3.5f, 0.1f, 0.2f, 0.5f, -1.0f, 0.5f};
    p.SetDefaults();
    expectDefaults(p);
}
