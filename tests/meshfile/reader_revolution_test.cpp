// Bodies of revolution: node layout, ring springs, copied list springs and surface quads.
#include "ReaderTestSupport.h"
#include "budget/MemoryBudget.h"
#include "meshfile/MeshReader.h"
#include "meshfile/Messages.h"
#include "network/MeshMemory.h"
#include "network/Spring.h"

#include <array>
#include <cstddef>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Rotation results are single precision after float sines and cosines.
constexpr float kRotationTolerance = 1e-6f;

// Three profile nodes on the x axis side, turned in four segments about Y.
const std::string kThreeByFour = "MESH_DEFINITION\nTEXTURE t.bmp\nNODES 3\nROTATE 4 Y\n"
                                 "1:(1,0,0) 0.5\n2:(1,1,0) 0.25\n3:(0.5,2,0) 2\nSPRINGS\n";

std::array<int, 4> Quad(const CMesh& mesh, int q) {
    const std::int32_t* c = mesh.m_quadCorners.get() + std::ptrdiff_t{4} * q;
    return {c[0], c[1], c[2], c[3]};
}

TEST(ReaderRevolution, ThreeNodesInFourSegmentsMakeTwelveNodesAndRingSprings) {
    const auto mesh = ReadTextWithFakeTexture(kThreeByFour);
    ASSERT_EQ(mesh->m_error, Ok) << MeshErrorMessage(mesh->m_error);
    EXPECT_EQ(mesh->m_nodeCount, 12);
    EXPECT_EQ(SpringCount(*mesh), 12);
    // Each profile node becomes a ring: s*n + j is joined to (s-1)*n + j, and the last to the
    // first.
    for (int j = 0; j < 3; ++j) {
        for (int s = 0; s < 4; ++s) {
            EXPECT_EQ(SpringsBetween(*mesh, s * 3 + j, ((s + 1) % 4) * 3 + j), 1)
                << "ring " << j << " segment " << s;
        }
    }
}

TEST(ReaderRevolution, SegmentsAreTheProfileTurnedAboutTheAxis) {
    const auto y = ReadText("MESH_DEFINITION\nNODES 1\nROTATE 4 Y\n1:(1,0.5,0) 3\nSPRINGS\n");
    ASSERT_EQ(y->m_error, Ok);
    // About Y by a quarter turn each: (1,y,0) -> (0,y,-1) -> (-1,y,0) -> (0,y,1).
    const float expectedY[4][3] = {{1, 0.5f, 0}, {0, 0.5f, -1}, {-1, 0.5f, 0}, {0, 0.5f, 1}};
    for (int s = 0; s < 4; ++s) {
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(y->Nodes()[s].m_position[i], expectedY[s][i], kRotationTolerance)
                << "segment " << s << " element " << i;
        }
        EXPECT_EQ(y->Nodes()[s].m_mass, 3.0f);
    }

    const auto x = ReadText("MESH_DEFINITION\nNODES 1\nROTATE 4 X\n1:(2,1,0) 1\nSPRINGS\n");
    ASSERT_EQ(x->m_error, Ok);
    // About X: (2,1,0) -> (2,0,1) -> (2,-1,0) -> (2,0,-1).
    const float expectedX[4][3] = {{2, 1, 0}, {2, 0, 1}, {2, -1, 0}, {2, 0, -1}};
    for (int s = 0; s < 4; ++s) {
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(x->Nodes()[s].m_position[i], expectedX[s][i], kRotationTolerance)
                << "segment " << s << " element " << i;
        }
    }
}

TEST(ReaderRevolution, LaterSegmentsTakeTheProfileMassesButNotItsFixedFlags) {
    const auto mesh = ReadText(kThreeByFour + "FIX\n1,3\n");
    ASSERT_EQ(mesh->m_error, Ok);
    const float masses[3] = {0.5f, 0.25f, 2.0f};
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(mesh->Nodes()[i].m_mass, masses[i % 3]) << i;
        EXPECT_EQ(mesh->Nodes()[i].m_fixed, i == 0 || i == 2) << i;
        EXPECT_EQ(mesh->Nodes()[i].m_externalForce.Norm(), 0.0) << i;
    }
}

TEST(ReaderRevolution, TexturedBodyHasQuadsInSegmentOrderClosingTheRing) {
    const auto mesh = ReadTextWithFakeTexture(kThreeByFour);
    ASSERT_EQ(mesh->m_error, Ok);
    ASSERT_EQ(mesh->m_quadCount, 8); // k * (n - 1)
    const std::vector<std::array<int, 4>> expected = {
        {4, 3, 0, 1},  {5, 4, 1, 2},   {7, 6, 3, 4},  {8, 7, 4, 5},
        {10, 9, 6, 7}, {11, 10, 7, 8}, {10, 9, 0, 1}, {11, 10, 1, 2},
    };
    for (int q = 0; q < 8; ++q) {
        EXPECT_EQ(Quad(*mesh, q), expected[q]) << "quad " << q;
    }
    EXPECT_TRUE(mesh->m_surfaceTriangles.empty()); // the quads are its surface

    // Without a texture the same quads are the surface, two triangles each.
    const auto plain = ReadText(kThreeByFour);
    ASSERT_EQ(plain->m_error, Ok);
    ASSERT_EQ(plain->m_surfaceTriangles.size(), std::size_t{6} * 8);
    for (int q = 0; q < 8; ++q) {
        const auto& [a, b, c, d] = expected[q];
        const std::ptrdiff_t first = std::ptrdiff_t{6} * q;
        const std::vector<std::int32_t> triangles(plain->m_surfaceTriangles.begin() + first,
                                                  plain->m_surfaceTriangles.begin() + first + 6);
        EXPECT_EQ(triangles, (std::vector<std::int32_t>{a, b, c, a, c, d})) << "quad " << q;
    }
}

TEST(ReaderRevolution, QuadsNeedBothATextureAndMoreThanOneSegment) {
    // Same body, no texture: no quads.
    const auto plain = ReadText("MESH_DEFINITION\nNODES 3\nROTATE 4 Y\n1:(1,0,0) 1\n"
                                "2:(1,1,0) 1\n3:(1,2,0) 1\nSPRINGS\n");
    ASSERT_EQ(plain->m_error, Ok);
    EXPECT_EQ(plain->m_quadCorners, nullptr);
    EXPECT_EQ(plain->m_quadCount, 0);
    EXPECT_EQ(plain->m_surfaceTriangles.size(), std::size_t{6} * 8);

    // Texture without ROTATE: the texture is there, the quads are not.
    std::string names;
    const auto flat = ReadTextWithFakeTexture(
        "MESH_DEFINITION\nTEXTURE  skin.bmp more\nNODES 2\n1:(0,0,0) 1\n2:(1,0,0) 1\nSPRINGS\n",
        &names);
    ASSERT_EQ(flat->m_error, Ok);
    EXPECT_EQ(names, "skin.bmp;");
    EXPECT_NE(flat->m_texture, nullptr);
    EXPECT_EQ(flat->m_quadCorners, nullptr);
    EXPECT_EQ(flat->m_quadCount, 0);
}

TEST(ReaderRevolution, TwoSegmentsJoinEveryPairTwice) {
    const auto mesh = ReadText("MESH_DEFINITION\nNODES 2\nROTATE 2 X\n1:(0,1,0) 1\n2:(1,1,0) 1\n"
                               "SPRINGS\n");
    ASSERT_EQ(mesh->m_error, Ok);
    EXPECT_EQ(SpringCount(*mesh), 4);
    EXPECT_EQ(SpringsBetween(*mesh, 0, 2), 2);
    EXPECT_EQ(SpringsBetween(*mesh, 1, 3), 2);
}

TEST(ReaderRevolution, ProfileSpringsRepeatPerSegmentOthersDoNot) {
    const std::string head = "MESH_DEFINITION\nNODES 3\nROTATE 4 Y\n1:(1,0,0) 1\n2:(1,1,0) 1\n"
                             "3:(1,2,0) 1\nSPRINGS\n";
    const auto profile = ReadText(head + "(1,2)\n");
    ASSERT_EQ(profile->m_error, Ok);
    EXPECT_EQ(SpringCount(*profile), 12 + 4);
    for (int s = 0; s < 4; ++s) {
        EXPECT_EQ(SpringsBetween(*profile, s * 3, s * 3 + 1), 1) << s;
    }

    // (1, n+1) names a node of segment 1: one spring only. So does (n+1, n+2).
    const auto across = ReadText(head + "(1,4)\n(4,5)\n");
    ASSERT_EQ(across->m_error, Ok);
    EXPECT_EQ(SpringCount(*across), 12 + 2);
    EXPECT_EQ(SpringsBetween(*across, 0, 3), 2); // the ring spring and the listed one
    EXPECT_EQ(SpringsBetween(*across, 3, 4), 1);
    EXPECT_EQ(SpringsBetween(*across, 6, 7), 0);
}

TEST(ReaderRevolution, NodeSpringsComeRingFirstThenListInFileOrder) {
    const auto mesh = ReadText("MESH_DEFINITION\nNODES 3\nROTATE 4 Y\n1:(1,0,0) 1\n2:(1,1,0) 1\n"
                               "3:(1,2,0) 1\nSPRINGS\n(1,3)\n(2,1)\n");
    ASSERT_EQ(mesh->m_error, Ok);
    const CNode& node = mesh->Nodes()[0];
    const CNode* nodes = mesh->Nodes();
    ASSERT_EQ(node.m_springs.size(), 4u);
    // Segment 1's node 3 joins node 0 (node 0 second end), node 0 closes its ring
    // with node 9, then the list springs (1,3) and (2,1) in file order.
    const std::vector<std::pair<const CNode*, float>> expected = {
        {&nodes[3], -1.0f}, {&nodes[9], 1.0f}, {&nodes[2], 1.0f}, {&nodes[1], -1.0f}};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(node.m_springs[i]->OtherEnd(&node), expected[i].first) << i;
        EXPECT_EQ(node.m_springSigns[i], expected[i].second) << i;
    }
}

TEST(ReaderRevolution, SpringsGetTheCallersConstantsAndRestLengths) {
    TempFolder folder;
    const std::unique_ptr<CMesh> read =
        ReadMeshFile(folder.Write("m.dat", "MESH_DEFINITION\nNODES 2\n1:(0,0,0) 1\n2:(3,4,0) 1\n"
                                           "SPRINGS\n(1,2)\n"),
                     2.5f, 0.3f, 0.1f);
    CMesh& mesh = *read;
    ASSERT_EQ(mesh.m_error, Ok);
    ASSERT_EQ(mesh.Nodes()[0].m_springs.size(), 1u);
    const CSpring& spring = *mesh.Nodes()[0].m_springs[0];
    EXPECT_EQ(spring.m_springConstant, 2.5f);
    EXPECT_EQ(spring.m_damping, 0.3f);
    EXPECT_EQ(spring.m_preTension, 0.1f);
    EXPECT_EQ(spring.m_node1, &mesh.Nodes()[0]);
    EXPECT_FLOAT_EQ(spring.m_restLength, 4.5f); // 5 * (1 - 0.1)
}

TEST(ReaderRevolution, SpringsBeyondTheMemoryLimitAreRefusedBeforeTheyAreBuilt) {
    // Every profile spring line of a body of 1000 segments adds 1000 springs;
    // the limit holds the nodes, the rings and two such lines, not a third.
    std::string text =
        "MESH_DEFINITION\nNODES 2\nROTATE 1000 Y\n1:(1,0,0) 1\n2:(1,1,0) 1\nSPRINGS\n";
    text += "(1,2)\n(2,1)\n(1,2)\n";
    CMesh mesh(0, 0, 0, 1.0f);
    CMeshReader reader(mesh, {kSpringConstant, kDamping, kPreTension}, {});
    reader.SetMemoryLimit(EstimateMeshBytes(2000, 2000 + 2 * 1000));
    TempFolder folder;
    reader.ReadFile(folder.Write("big.dat", text));
    EXPECT_EQ(mesh.m_error, IllegalSpring);
    EXPECT_EQ(mesh.m_errorLine, 9);
    EXPECT_EQ(mesh.m_nodes, nullptr);
    EXPECT_EQ(mesh.m_errorReason,
              "the mesh " + DescribeMemoryShortage(EstimateMeshBytes(2000, 2000 + 3 * 1000),
                                                   EstimateMeshBytes(2000, 2000 + 2 * 1000)));

    // The rings alone do not fit either: refused at the ROTATE line.
    reader.SetMemoryLimit(EstimateMeshBytes(2000, 1999));
    reader.ReadFile(folder.Write("big.dat", text));
    EXPECT_EQ(mesh.m_error, IllegalSegments);
    EXPECT_EQ(mesh.m_errorLine, 3);
    EXPECT_EQ(mesh.m_errorReason.rfind("the body of revolution needs about ", 0), 0u)
        << mesh.m_errorReason;
}

} // namespace
