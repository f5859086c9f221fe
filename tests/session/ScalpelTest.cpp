// The scalpel: a stroke that cuts as it grows, a piece at a time, removes
// what the whole stroke would at once, and cuts nothing on another mesh.
#include "session/Scalpel.h"

#include "network/LatticeFromParameters.h"
#include "network/Spring.h"
#include "network/cut/Cut.h"
#include "session/Session.h"

#include <gtest/gtest.h>
#include <set>
#include <utility>
#include <vector>

namespace {

// The lattice looked at along z: a node's pixel is (200 + 100 x, 200 - 100 y).
std::vector<CScalpel::Point> Pixels(const CMesh& mesh) {
    std::vector<CScalpel::Point> pixels;
    for (std::int32_t n = 0; n < mesh.m_nodeCount; ++n) {
        const CVector& p = mesh.Nodes()[n].m_position;
        pixels.push_back({200.0 + 100.0 * p[0], 200.0 - 100.0 * p[1]});
    }
    return pixels;
}

std::set<std::pair<std::ptrdiff_t, std::ptrdiff_t>> Springs(const CMesh& mesh) {
    std::set<std::pair<std::ptrdiff_t, std::ptrdiff_t>> springs;
    for (std::int32_t n = 0; n < mesh.m_nodeCount; ++n) {
        for (const CSpring* s : mesh.Nodes()[n].m_springs) {
            springs.emplace(s->m_node1 - mesh.Nodes(), s->m_node2 - mesh.Nodes());
        }
    }
    return springs;
}

TEST(Scalpel, CuttingAsTheStrokeGrowsRemovesWhatTheWholeStrokeWould) {
    // A zigzag through the body, in moves of 1 to 3 pixels with rests between.
    std::vector<CScalpel::Point> stroke;
    for (int i = 0; i <= 150; ++i) {
        const double y = 40.0 + 2.0 * i;
        const double x = 170.0 + ((i / 20) % 2 == 0 ? i % 20 : 20 - i % 20) * 1.5;
        stroke.push_back({x, y});
        if (i % 7 == 0) {
            stroke.push_back({x, y}); // the pointer rests
        }
    }
    CSession session;
    session.ReplaceMesh([&] { return NewLatticeFrom(session.Parameters()); });
    const std::vector<CScalpel::Point> pixels = Pixels(*session.Mesh());
    CScalpel scalpel;
    scalpel.Begin(stroke.front());
    int cuts = 0;
    for (std::size_t i = 1; i < stroke.size(); ++i) {
        if (scalpel.Extend(stroke[i])) {
            scalpel.Cut(session, pixels);
            ++cuts;
        }
    }
    scalpel.Cut(session, pixels); // the release cuts the rest
    EXPECT_GT(cuts, 20);
    EXPECT_FALSE(scalpel.HasUncutPieces());
    scalpel.End();
    EXPECT_FALSE(scalpel.IsCutting());

    const auto reference = NewLatticeFrom(session.Parameters());
    const auto toScreen = [](const std::vector<CScalpel::Point>& points) {
        std::vector<ScreenPoint> converted;
        converted.reserve(points.size());
        for (const CScalpel::Point& p : points) {
            converted.push_back({p.x, p.y});
        }
        return converted;
    };
    const std::vector<ScreenPoint> onScreen = toScreen(pixels);
    const std::vector<ScreenPoint> whole = toScreen(stroke);
    EXPECT_GT(CutByStroke(*reference, onScreen, whole), 0);
    EXPECT_EQ(Springs(*session.Mesh()), Springs(*reference));
    EXPECT_TRUE(session.Dirty());
}

TEST(Scalpel, GrowsInStepsAndCutsNothingOnAnotherMesh) {
    CScalpel scalpel;
    EXPECT_FALSE(scalpel.Extend({1.0, 1.0})); // no stroke begun
    scalpel.Begin({0.0, 0.0});
    EXPECT_FALSE(scalpel.Extend({0.0, 0.0})); // a rest adds no piece
    EXPECT_FALSE(scalpel.HasUncutPieces());
    EXPECT_FALSE(scalpel.Extend({0.0, CScalpel::kCutEveryPixels / 2}));
    EXPECT_TRUE(scalpel.Extend({0.0, CScalpel::kCutEveryPixels}));
    EXPECT_EQ(scalpel.Stroke().size(), 3u);

    // Positions of fewer nodes than the mesh has (a mesh replaced under the stroke).
    CSession session;
    session.ReplaceMesh([&] { return NewLatticeFrom(session.Parameters()); });
    const auto before = Springs(*session.Mesh());
    std::vector<CScalpel::Point> pixels = Pixels(*session.Mesh());
    pixels.pop_back();
    scalpel.Begin({200.0, 0.0});
    scalpel.Extend({200.0, 400.0});
    session.Dirty() = false;
    EXPECT_EQ(scalpel.Cut(session, pixels), 0);
    EXPECT_EQ(Springs(*session.Mesh()), before);
    EXPECT_FALSE(session.Dirty());
}

} // namespace
