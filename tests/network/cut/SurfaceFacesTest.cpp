// The body's surface as its springs make it: a cut through a lattice takes
// the faces it crosses, and the triangles split by the parts the cut left.

#include "network/Mesh.h"
#include "network/cut/ConnectedParts.h"
#include "network/cut/Cut.h"
#include "network/surface/BodySurface.h"
#include "network/surface/LatticeFaces.h"

#include <gtest/gtest.h>

namespace {

TEST(SurfaceFaces, ACutTakesTheLatticeFacesItCrossesAndSplitsTheBody) {
    CMesh mesh(4, 4, 4, 0.2f);
    mesh.BuildLattice(true, 1.5f, 0.4f, 0.0f);
    mesh.m_surface.NoteFirstSides(mesh);
    // The triangles a lattice keeps when it becomes a body of a world.
    EXPECT_EQ(SurfaceTriangles(mesh.m_surface.Faces(mesh)), LatticeSurfaceTriangles(4, 4, 4));
    EXPECT_EQ(SurfaceTriangles(mesh.m_surface.Faces(mesh)).size(), 3u * 6u * 9u * 2u);
    EXPECT_EQ(mesh.m_surface.Faces(mesh).groupStarts.size(), 6u + 1u); // a group per side

    // Between the node layers x = -1 and x = -0.5: three quads on each of the
    // four faces along x.
    CutPlane plane;
    plane.point[0] = -0.75;
    plane.normal[0] = 1.0;
    plane.normal[2] = 0.0;
    ASSERT_GT(CutByPlane(mesh, plane), 0);
    const SurfaceFaces& faces = mesh.m_surface.Faces(mesh);
    const std::vector<std::int32_t> triangles = SurfaceTriangles(faces);
    EXPECT_EQ(triangles.size(), 3u * (6u * 9u - 4u * 3u) * 2u);

    const MeshParts parts = FindConnectedParts(mesh);
    ASSERT_EQ(parts.partCount, 2);
    const auto byBody = SurfaceTrianglesByBody(faces, parts.partOfNode, 2);
    // The slab x = -1 keeps its outer side; the rest keeps its other five sides
    // less the crossed quads.
    EXPECT_EQ(byBody[0].size() + byBody[1].size(), triangles.size());
    for (std::size_t body = 0; body < 2; ++body) {
        for (const std::int32_t node : byBody[body]) {
            EXPECT_EQ(parts.partOfNode[static_cast<std::size_t>(node)], std::int32_t(body));
        }
    }
    EXPECT_EQ(byBody[0].size(), 3u * 9u * 2u);
}

TEST(SurfaceFaces, TheVersionChangesOnlyWithTheTopology) {
    CMesh mesh(3, 3, 3, 0.2f);
    mesh.BuildLattice(false, 1.5f, 0.4f, 0.0f);
    mesh.m_surface.Faces(mesh);
    const std::uint64_t first = mesh.m_surface.Version();
    mesh.Nodes()[0].m_position.Set(5.0f, 0.0f, 0.0f);
    mesh.m_surface.Faces(mesh);
    EXPECT_EQ(mesh.m_surface.Version(), first);
    CutPlane plane;
    plane.point[0] = -0.5;
    plane.normal[0] = 1.0;
    plane.normal[2] = 0.0;
    ASSERT_GT(CutByPlane(mesh, plane), 0);
    mesh.m_surface.Faces(mesh);
    EXPECT_NE(mesh.m_surface.Version(), first);
}

} // namespace
