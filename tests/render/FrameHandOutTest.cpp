// Frames taken and their pictures built on one thread while the worker steps
// on another: the picture never reads the mesh (run under TSan), and a window
// run's states are those of a run that takes its pictures at the same passes.

#include "network/LatticeFromParameters.h"
#include "network/Mesh.h"
#include "render/pictures/MeshPicture.h"
#include "session/Session.h"

#include <atomic>
#include <bit>
#include <cstdint>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace {

void MakeLattice(CSession& session) {
    SimulationParameters parameters = session.Parameters();
    parameters.sizeX = 6;
    parameters.sizeY = 5;
    parameters.sizeZ = 4;
    session.ReplaceMesh([&] { return NewLatticeFrom(parameters); });
    // Alone with the session: no worker yet.
    session.Mesh()->Nodes()[0].m_externalForce.Set(0.3f, 0.2f, -0.1f);
    session.Mesh()->Nodes()[0].m_fixed = false;
    session.Mesh()->Nodes()[119].m_fixed = true;
}

// Positions, velocities and visited flags bit for bit.
void ExpectSameNodes(const CMesh& a, const CMesh& b) {
    ASSERT_EQ(a.m_nodeCount, b.m_nodeCount);
    for (std::int32_t n = 0; n < a.m_nodeCount; ++n) {
        const CNode& x = a.Nodes()[n];
        const CNode& y = b.Nodes()[n];
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(std::bit_cast<std::uint32_t>(x.m_position[k]),
                      std::bit_cast<std::uint32_t>(y.m_position[k]))
                << n;
            EXPECT_EQ(std::bit_cast<std::uint32_t>(x.m_velocity[k]),
                      std::bit_cast<std::uint32_t>(y.m_velocity[k]))
                << n;
        }
        EXPECT_EQ(x.m_visited, y.m_visited) << n;
    }
}

TEST(FrameHandOut, PicturesTakenWhileTheWorkerStepsGiveTheStatesOfTheSamePasses) {
    constexpr std::int64_t kPasses = 300;
    CSession window;
    MakeLattice(window);
    std::atomic<bool> running{true};
    std::thread worker([&] {
        for (std::int64_t pass = 0; pass < kPasses; ++pass) {
            window.RunPass();
        }
        running = false;
    });
    // The window thread: frames as fast as it can, each picture built from
    // the frame alone.
    std::vector<std::int64_t> taken;
    WorldFrame frame;
    CMeshPicture picture;
    FrameRequest request;
    request.surface = true;
    request.hoveredNode = 3;
    while (running.load() || taken.empty()) {
        if (window.TakeFrame(frame, request)) {
            taken.push_back(frame.passes);
            picture.BuildDisplayLists(frame.body, kDefaultNodeSize);
            picture.RefreshStrain(true);
            picture.RefreshSurface(frame.body, true);
            EXPECT_EQ(picture.NodeCount(), 120u);
            ASSERT_TRUE(frame.highlight.has_value());
        }
    }
    worker.join();
    window.TakeFrame(frame, request);
    taken.push_back(frame.passes);

    // The same passes on one thread, every visited flag cleared after the
    // passes the pictures were taken at, as a drawn picture clears them.
    CSession alone;
    MakeLattice(alone);
    std::size_t next = 0;
    for (std::int64_t pass = 0; pass <= kPasses; ++pass) {
        for (; next < taken.size() && taken[next] == pass; ++next) {
            for (std::int32_t n = 0; n < alone.Mesh()->m_nodeCount; ++n) {
                alone.Mesh()->Nodes()[n].m_visited = false;
            }
        }
        if (pass < kPasses) {
            alone.RunPass();
        }
    }
    EXPECT_EQ(next, taken.size());
    ExpectSameNodes(*window.Mesh(), *alone.Mesh());
    std::vector<float> positions;
    for (std::int32_t n = 0; n < alone.Mesh()->m_nodeCount; ++n) {
        const float* p = alone.Mesh()->Nodes()[n].m_position.Data();
        positions.insert(positions.end(), p, p + 3);
    }
    EXPECT_EQ(frame.body.positions, positions);
}

} // namespace
