// The spring index pairs of the frame the picture is drawn from: every spring
// once, ends in their own order; the pairs follow a mesh whose springs were
// made later.

#include "render/pictures/MeshPicture.h"

#include "network/LatticeFromParameters.h"
#include "network/Mesh.h"
#include "network/Spring.h"
#include "session/frame/Frame.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <initializer_list>
#include <set>
#include <utility>
#include <vector>

namespace {

std::set<std::pair<const CNode*, const CNode*>> SpringsOf(const CMesh& mesh) {
    std::set<std::pair<const CNode*, const CNode*>> springs;
    for (int i = 0; i < mesh.m_nodeCount; ++i) {
        for (const CSpring* spring : mesh.Nodes()[i].m_springs) {
            springs.emplace(spring->m_node1, spring->m_node2);
        }
    }
    return springs;
}

TEST(MeshPictureTest, EverySpringIsListedOnce) {
    for (const bool diagonal : {false, true}) {
        SimulationParameters parameters;
        parameters.sizeX = 4;
        parameters.sizeY = 3;
        parameters.sizeZ = 2;
        parameters.diagonalSprings = diagonal;
        const std::unique_ptr<CMesh> mesh = NewLatticeFrom(parameters);
        BodyFrame frame;
        TakeBodyFrame(*mesh, frame, false);
        CMeshPicture picture;
        picture.BuildDisplayLists(frame, kDefaultNodeSize);
        const auto springs = SpringsOf(*mesh);
        EXPECT_EQ(picture.SpringCount(), springs.size());
        EXPECT_EQ(picture.NodeCount(), std::size_t(mesh->m_nodeCount));
    }
}

TEST(MeshPictureTest, PairsFollowSpringsMadeAfterTheFirstRefresh) {
    CMesh mesh(3, 3, 3, 0.2f);
    BodyFrame frame;
    TakeBodyFrame(mesh, frame, false);
    EXPECT_EQ(frame.springEnds.size(), 0u);
    mesh.BuildLattice(true, 1.5f, 0.4f, 0.0f);
    TakeBodyFrame(mesh, frame, false);
    EXPECT_EQ(frame.springEnds.size() / 2, SpringsOf(mesh).size());
    EXPECT_GT(frame.springEnds.size(), 0u);
}

} // namespace

namespace {
std::vector<unsigned int> Ends(std::initializer_list<unsigned int> ends) {
    return ends;
}
} // namespace

// The pairs follow the mesh's topology version: a spring replaced by another
// with the same count, and a new node array, are drawn as they are now.
TEST(MeshPictureTest, PairsFollowTheTopologyVersion) {
    CMesh mesh(3, 1, 1, 0.2f);
    mesh.Nodes()[1].m_position.Set(1, 0, 0);
    mesh.Nodes()[2].m_position.Set(2, 0, 0);
    mesh.Nodes()[0].ConnectTo(mesh.Nodes()[1], 1.0f, 0.1f, 0.0f);
    BodyFrame frame;
    TakeBodyFrame(mesh, frame, false);
    EXPECT_EQ(frame.springEnds, Ends({0, 1}));

    mesh.Nodes()[0].DetachSprings();
    mesh.Nodes()[0].ConnectTo(mesh.Nodes()[2], 1.0f, 0.1f, 0.0f);
    TakeBodyFrame(mesh, frame, false);
    EXPECT_EQ(frame.springEnds, Ends({0, 2}));

    mesh.Nodes()[2].ConnectTo(mesh.Nodes()[1], 1.0f, 0.1f, 0.0f);
    TakeBodyFrame(mesh, frame, false);
    EXPECT_EQ(frame.springEnds, Ends({0, 2, 2, 1}));

    // A new array of as many nodes, joined as the old one was at first.
    const std::uint64_t before = mesh.TopologyVersion();
    mesh.CreateNodes(3);
    mesh.Nodes()[1].ConnectTo(mesh.Nodes()[2], 1.0f, 0.1f, 0.0f);
    mesh.Nodes()[1].ConnectTo(mesh.Nodes()[0], 1.0f, 0.1f, 0.0f);
    EXPECT_GT(mesh.TopologyVersion(), before);
    TakeBodyFrame(mesh, frame, false);
    EXPECT_EQ(frame.springEnds, Ends({1, 0, 1, 2}));
}
