// The surface follows the springs: a face one of whose sides was cut is no
// longer drawn, and a cut through a body of tetrahedra shows the faces it
// opens; the strain colours run blue, black, red.

#include "network/Mesh.h"
#include "network/Spring.h"
#include "network/cut/Cut.h"
#include "network/cut/OpenedFaces.h"
#include "render/pictures/MeshPicture.h"
#include "render/pictures/StrainColour.h"
#include "render/pictures/SurfacePicture.h"
#include "session/frame/Frame.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <memory>
#include <vector>

namespace {

// Two tetrahedra on the shared face 0 1 2: apexes 3 above it and 4 below.
std::unique_ptr<CMesh> TwoTetrahedra() {
    auto mesh = std::make_unique<CMesh>(5, 1, 1, 1.0f);
    mesh->m_isLattice = false;
    const float at[5][3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0.3f, 0.3f, 1}, {0.3f, 0.3f, -1}};
    for (int n = 0; n < 5; ++n) {
        mesh->Nodes()[n].m_position.Set(at[n][0], at[n][1], at[n][2]);
    }
    const int springs[9][2] = {{0, 1}, {1, 2}, {2, 0}, {0, 3}, {1, 3},
                               {2, 3}, {0, 4}, {1, 4}, {2, 4}};
    for (const auto& s : springs) {
        mesh->Nodes()[s[0]].ConnectTo(mesh->Nodes()[s[1]], 1.0f, 0.0f, 0.0f);
    }
    mesh->m_surfaceTriangles = {0, 1, 3, 1, 2, 3, 2, 0, 3, 1, 0, 4, 2, 1, 4, 0, 2, 4};
    return mesh;
}

CSpring* SpringBetween(CMesh& mesh, int a, int b) {
    return const_cast<CSpring*>(SpringJoining(mesh, a, b));
}

TEST(SurfaceFollowsCuts, TetrahedraShowTheFacesACutOpens) {
    const std::unique_ptr<CMesh> mesh = TwoTetrahedra();
    const std::vector<std::int32_t> whole = TetrahedralSurface(*mesh);
    EXPECT_EQ(whole.size(), 18u); // the shared face lies inside
    // Outward: each face's normal points away from the body's middle.
    for (std::size_t t = 0; t < whole.size(); t += 3) {
        const float* a = mesh->Nodes()[whole[t]].m_position.Data();
        const float* b = mesh->Nodes()[whole[t + 1]].m_position.Data();
        const float* c = mesh->Nodes()[whole[t + 2]].m_position.Data();
        const double e1[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
        const double e2[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
        const double n[3] = {e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2],
                             e1[0] * e2[1] - e1[1] * e2[0]};
        const double middle[3] = {0.32, 0.32, 0.0};
        double outward = 0.0;
        for (int k = 0; k < 3; ++k) {
            outward += n[k] * ((a[k] + b[k] + c[k]) / 3.0 - middle[k]);
        }
        EXPECT_GT(outward, 0.0) << t / 3;
    }

    CSurfacePicture surface;
    surface.Refresh(*mesh);
    EXPECT_EQ(surface.TriangleCount(), 6u);
    // Cutting the lower apex's spring to node 0 takes the two faces it bounds
    // and opens the lower tetrahedron: the shared face shows.
    CSpring* cut = SpringBetween(*mesh, 0, 4);
    ASSERT_NE(cut, nullptr);
    EXPECT_EQ(SpringSides(*mesh, std::vector<std::int32_t>{1, 0, 4}), 0b111u);
    mesh->RemoveSprings(std::span(&cut, 1));
    EXPECT_EQ(SpringSides(*mesh, std::vector<std::int32_t>{1, 0, 4}), 0b101u);
    surface.Refresh(*mesh);
    EXPECT_EQ(surface.TriangleCount(), 3u + 1u + 1u); // upper three, 2 1 4, the shared face
}

TEST(SurfaceFollowsCuts, ALatticeLosesTheFacesACutCrosses) {
    for (const bool diagonal : {false, true}) {
        CMesh mesh(4, 4, 4, 0.2f);
        mesh.BuildLattice(diagonal, 1.5f, 0.4f, 0.0f);
        CSurfacePicture surface;
        surface.Refresh(mesh);
        EXPECT_EQ(surface.TriangleCount(), 6u * 9u * 2u);
        // Between the node layers x = -1 and x = -0.5: three quads on each of
        // the four faces along x.
        CutPlane plane;
        plane.point[0] = -0.75;
        plane.normal[0] = 1.0;
        plane.normal[2] = 0.0;
        EXPECT_GT(CutByPlane(mesh, plane), 0);
        surface.Refresh(mesh);
        EXPECT_EQ(surface.TriangleCount(), (6u * 9u - 4u * 3u) * 2u) << diagonal;
    }
    // Drawn as a net first, shown as a surface only after the cut: the same faces go.
    CMesh mesh(4, 4, 4, 0.2f);
    mesh.BuildLattice(true, 1.5f, 0.4f, 0.0f);
    BodyFrame frame;
    TakeBodyFrame(mesh, frame, false);
    CutPlane plane;
    plane.point[0] = -0.75;
    plane.normal[0] = 1.0;
    plane.normal[2] = 0.0;
    EXPECT_GT(CutByPlane(mesh, plane), 0);
    TakeBodyFrame(mesh, frame, true);
    CMeshPicture picture;
    picture.BuildDisplayLists(frame, 0.03f);
    picture.RefreshSurface(frame);
    EXPECT_EQ(picture.Surface().TriangleCount(), (6u * 9u - 4u * 3u) * 2u);
}

TEST(StrainColours, BlueCompressedBlackAtRestRedStretched) {
    struct Case {
        double strain;
        float red, blue;
    };
    const Case cases[] = {
        {0.0, 0.0f, 0.0f},   // at rest
        {0.25, 0.5f, 0.0f},  // half way to saturation
        {0.5, 1.0f, 0.0f},   // saturated
        {3.0, 1.0f, 0.0f},   // beyond it
        {-0.25, 0.0f, 0.5f}, // compressed
        {-1.0, 0.0f, 1.0f},  // to a point
        {std::numeric_limits<double>::quiet_NaN(), 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        const std::array<float, 3> colour = StrainColour(c.strain);
        EXPECT_EQ(colour[0], c.red) << c.strain;
        EXPECT_EQ(colour[1], 0.0f) << c.strain;
        EXPECT_EQ(colour[2], c.blue) << c.strain;
    }
    // On a lit surface the body at rest is a light grey, never black, and
    // the colour goes to red or blue with the strain.
    const std::array<float, 3> rest = SurfaceStrainColour(0.0);
    EXPECT_GT(std::min({rest[0], rest[1], rest[2]}), 0.5f);
    EXPECT_EQ(SurfaceStrainColour(std::numeric_limits<double>::quiet_NaN()), rest);
    const std::array<float, 3> stretched = SurfaceStrainColour(0.5);
    const std::array<float, 3> compressed = SurfaceStrainColour(-0.5);
    EXPECT_GT(stretched[0], 2.0f * stretched[2]);
    EXPECT_GT(compressed[2], 2.0f * compressed[0]);
    EXPECT_LT(SurfaceStrainColour(0.25)[1], rest[1]);
    const float a[3] = {0, 0, 0};
    const float b[3] = {0, 3, 4};
    EXPECT_EQ(SpringStrain(a, b, 4.0f), 0.25);
    EXPECT_EQ(SpringStrain(a, b, 5.0f), 0.0);
    EXPECT_EQ(SpringStrain(a, a, 0.0f), 0.0);
    EXPECT_GT(SpringStrain(a, b, 0.0f), kStrainSaturation);
}

} // namespace
