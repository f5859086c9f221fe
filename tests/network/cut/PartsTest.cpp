#include "MeshComparison.h"
#include "network/cut/ConnectedParts.h"
#include "network/cut/Cut.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {
// The 4x4x4 lattice's node layers lie at x = -1, -0.5, 0, 0.5.
TEST(Cut, PlaneCutsTheLatticeInTwoWithNodesOnThePlaneOnOneSide) {
    struct Case {
        const char* what;
        double x, nx;
        std::int32_t nodesWithNodeZero; // nodes in part 0
    };
    const Case cases[] = {
        {"between layers 1 and 2", -0.25, 1.0, 32},
        {"through layer 1, normal +x: it stays with layer 0", -0.5, 1.0, 32},
        {"through layer 1, normal -x: it stays with layers 2 and 3", -0.5, -1.0, 16},
    };
    for (const Case& c : cases) {
        CMesh mesh(4, 4, 4, 0.2f);
        mesh.BuildLattice(true, 1.5f, 0.4f, 0.0f);
        CutPlane plane;
        plane.point[0] = c.x;
        plane.normal[0] = c.nx;
        plane.normal[2] = 0.0;
        // 16 x springs and the 36 diagonals of the 9 cells between two layers.
        EXPECT_EQ(CutByPlane(mesh, plane), 52) << c.what;
        EXPECT_TRUE(SpringsCutByPlane(mesh, plane).empty()) << c.what;
        const MeshParts parts = FindConnectedParts(mesh);
        EXPECT_EQ(parts.partCount, 2) << c.what;
        EXPECT_EQ(std::count(parts.partOfNode.begin(), parts.partOfNode.end(), 0),
                  c.nodesWithNodeZero)
            << c.what;
    }
}

TEST(Cut, StrokeOnTheScreenCutsAsThePlaneThroughItsLine) {
    // Looking along z at the lattice's x and y: a stroke drawn upward at x = c
    // has its positive side at x < c, as the plane x = c with normal -x.
    for (double c : {-0.25, -0.5, 0.0}) {
        CMesh mesh(4, 4, 4, 0.2f);
        mesh.BuildLattice(true, 1.5f, 0.4f, 0.0f);
        std::vector<ScreenPoint> onScreen;
        onScreen.reserve(static_cast<std::size_t>(mesh.m_nodeCount));
        for (std::int32_t n = 0; n < mesh.m_nodeCount; ++n) {
            onScreen.push_back({mesh.m_nodes[n].m_position[0], mesh.m_nodes[n].m_position[1]});
        }
        CutPlane plane;
        plane.point[0] = c;
        plane.normal[0] = -1.0;
        plane.normal[2] = 0.0;
        const std::vector<ScreenPoint> oneStroke = {{c, -10.0}, {c, 10.0}};
        const std::vector<ScreenPoint> threePieces = {{c, -10.0}, {c, -0.5}, {c, 0.0}, {c, 10.0}};
        const std::vector<CSpring*> byPlane = SpringsCutByPlane(mesh, plane);
        EXPECT_EQ(byPlane.size(), 52u) << c;
        EXPECT_EQ(SpringsCrossingStroke(mesh, onScreen, oneStroke), byPlane) << c;
        EXPECT_EQ(SpringsCrossingStroke(mesh, onScreen, threePieces), byPlane) << c;
        // A stroke that stops short of the body, or too few projected nodes.
        const std::vector<ScreenPoint> aboveTheBody = {{c, 5.0}, {c, 10.0}};
        EXPECT_TRUE(SpringsCrossingStroke(mesh, onScreen, aboveTheBody).empty());
        const std::vector<ScreenPoint> tooFew(onScreen.begin(), onScreen.end() - 1);
        EXPECT_TRUE(SpringsCrossingStroke(mesh, tooFew, oneStroke).empty());
        // Cut along the stroke, the lattice falls in two and nothing crosses it.
        EXPECT_EQ(CutByStroke(mesh, onScreen, oneStroke), 52) << c;
        EXPECT_TRUE(SpringsCrossingStroke(mesh, onScreen, oneStroke).empty()) << c;
        EXPECT_EQ(FindConnectedParts(mesh).partCount, 2) << c;
    }
}

TEST(Cut, SlantedStrokeAcrossATurnedLatticeCutsItInTwo) {
    CMesh mesh(6, 5, 4, 0.2f);
    mesh.BuildLattice(true, 1.5f, 0.4f, 0.0f);
    mesh.Rotate(20.0f, 30.0f, 10.0f);
    std::vector<ScreenPoint> onScreen;
    onScreen.reserve(static_cast<std::size_t>(mesh.m_nodeCount));
    for (std::int32_t n = 0; n < mesh.m_nodeCount; ++n) {
        onScreen.push_back({mesh.m_nodes[n].m_position[0], mesh.m_nodes[n].m_position[1]});
    }
    // Drawn in three pieces, from beyond one side of the body to beyond the other.
    const std::vector<ScreenPoint> stroke = {{-3.0, -2.0}, {-0.4, -0.3}, {0.2, 0.1}, {3.0, 2.2}};
    EXPECT_GT(CutByStroke(mesh, onScreen, stroke), 0);
    EXPECT_TRUE(SpringsCrossingStroke(mesh, onScreen, stroke).empty());
    EXPECT_EQ(FindConnectedParts(mesh).partCount, 2);
}

TEST(Cut, PartsOfMeshesWithLooseNodes) {
    CMesh empty(0, 0, 0, 0.2f);
    EXPECT_EQ(FindConnectedParts(empty).partCount, 0);
    CMesh chain(5, 1, 1, 0.2f);
    chain.BuildLattice(false, 1.5f, 0.4f, 0.0f);
    EXPECT_EQ(FindConnectedParts(chain).partCount, 1);
    // Cutting springs 1-2 and 2-3 leaves node 2 on its own between two parts.
    chain.RemoveSprings(
        std::vector<CSpring*>{chain.m_nodes[2].m_springs[0], chain.m_nodes[2].m_springs[1]});
    const MeshParts parts = FindConnectedParts(chain);
    EXPECT_EQ(parts.partCount, 3);
    EXPECT_EQ(parts.partOfNode, (std::vector<std::int32_t>{0, 0, 1, 2, 2}));
}
} // namespace
