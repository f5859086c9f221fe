// Each body's surface in a world of several is the one its own springs and
// faces make: a cut in one body neither takes nor adds faces of another, and
// a lattice keeps its six sides of quads.

#include "network/Mesh.h"
#include "network/cut/Cut.h"
#include "network/surface/BodySurface.h"
#include "session/bodies/World.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

BodyRequest Request(BodySource source, std::array<float, 3> position, float scale) {
    BodyRequest request;
    request.source = std::move(source);
    request.placement.position = position;
    request.placement.scale = scale;
    return request;
}

BodyRequest CubeRequest() {
    return Request(BodySource::File(std::string(GELVORA_SOURCE_DATA_DIR) + "/import/cube.stl"),
                   {4.0f, 0.0f, 0.0f}, 0.5f);
}

BodyRequest LatticeRequest() {
    return Request(BodySource::Lattice(3, 3, 3), {0, 2, 0}, 1);
}

// A lattice of 3 x 3 x 3 nodes about (0, 2, 0), an imported cube about (4, 0, 0).
struct LatticeAndCube {
    LatticeAndCube() {
        mesh = AddToWorld(nullptr, bodies, LatticeRequest()).mesh;
        mesh = AddToWorld(mesh.get(), bodies, CubeRequest()).mesh;
        mesh->m_surface.NoteFirstSides(*mesh);
    }
    std::vector<std::vector<std::int32_t>> ByBody() {
        std::vector<std::int32_t> bodyOfNode(static_cast<std::size_t>(mesh->m_nodeCount));
        for (std::int32_t n = 0; n < mesh->m_nodeCount; ++n) {
            bodyOfNode[static_cast<std::size_t>(n)] = static_cast<std::int32_t>(*bodies.BodyOf(n));
        }
        return SurfaceTrianglesByBody(mesh->m_surface.Faces(*mesh, bodies), bodyOfNode, 2);
    }

    BodyTable bodies;
    std::unique_ptr<CMesh> mesh;
};

CutPlane Plane(int axis, double at) {
    CutPlane plane;
    plane.point[0] = plane.point[1] = plane.point[2] = 0.0;
    plane.normal[0] = plane.normal[1] = plane.normal[2] = 0.0;
    plane.point[axis] = at;
    plane.normal[axis] = 1.0;
    return plane;
}

// A cut through either body changes that body's faces only.
TEST(WorldSurface, ACutChangesTheFacesOfTheBodyItCrosses) {
    const struct {
        CutPlane plane;
        std::size_t crossed;
    } cases[] = {
        {Plane(1, 2.25), 0}, // between the lattice's upper node layers
        {Plane(0, 4.05), 1}, // through the cube, off its middle
    };
    for (const auto& [plane, crossed] : cases) {
        LatticeAndCube world;
        const auto before = world.ByBody();
        ASSERT_GT(CutByPlane(*world.mesh, plane), 0);
        const auto after = world.ByBody();
        EXPECT_NE(after[crossed], before[crossed]) << crossed;
        EXPECT_EQ(after[1 - crossed], before[1 - crossed]) << crossed;
    }
}

// The cube cut in the world shows the faces it shows cut alone, by its own node numbers.
TEST(WorldSurface, ABodyCutInAWorldShowsWhatItShowsAlone) {
    LatticeAndCube world;
    BodyTable aloneBodies;
    const std::unique_ptr<CMesh> alone = AddToWorld(nullptr, aloneBodies, CubeRequest()).mesh;
    alone->m_surface.NoteFirstSides(*alone);
    ASSERT_GT(CutByPlane(*world.mesh, Plane(0, 4.05)), 0);
    ASSERT_GT(CutByPlane(*alone, Plane(0, 4.05)), 0);
    std::vector<std::int32_t> expected = SurfaceTriangles(alone->m_surface.Faces(*alone));
    for (std::int32_t& corner : expected) {
        corner += world.bodies.bodies[1].firstNode;
    }
    EXPECT_EQ(world.ByBody()[1], expected);
}

// A lattice after a cube keeps the quads a cut across its corner at node 2
// leaves it alone (21 of 24), not the triangles of them, and its sides stay
// apart as smooth groups: by its own node numbers, its faces are the lone
// lattice's.
TEST(WorldSurface, ALatticeInAWorldHasTheSurfaceItHasAlone) {
    BodyTable bodies;
    std::unique_ptr<CMesh> world = AddToWorld(nullptr, bodies, CubeRequest()).mesh;
    world = AddToWorld(world.get(), bodies, LatticeRequest()).mesh;
    BodyTable aloneBodies;
    const std::unique_ptr<CMesh> alone = AddToWorld(nullptr, aloneBodies, LatticeRequest()).mesh;
    ASSERT_EQ(bodies.bodies.size(), 2u);
    const std::int32_t offset = bodies.bodies[1].firstNode;
    world->m_surface.NoteFirstSides(*world);
    alone->m_surface.NoteFirstSides(*alone);

    // Half way from node 2 to node 1, facing the middle node 13: only node 2's springs cross it.
    const CNode* nodes = alone->Nodes();
    CutPlane plane;
    double length = 0.0;
    for (int k = 0; k < 3; ++k) {
        plane.point[k] = 0.5 * (double{nodes[2].m_position[k]} + nodes[1].m_position[k]);
        plane.normal[k] = double{nodes[13].m_position[k]} - nodes[2].m_position[k];
        length += plane.normal[k] * plane.normal[k];
    }
    for (double& n : plane.normal) {
        n /= std::sqrt(length);
    }
    ASSERT_GT(CutByPlane(*alone, plane), 0);
    ASSERT_GT(CutByPlane(*world, plane), 0);

    const SurfaceFaces& lone = alone->m_surface.Faces(*alone);
    EXPECT_EQ(lone.triangles.size(), 3u * 42u);
    const SurfaceFaces& inWorld = world->m_surface.Faces(*world, bodies);
    // The cube's triangles come first, the lattice's from its first node on after them.
    const auto first = std::find_if(inWorld.triangles.begin(), inWorld.triangles.end(),
                                    [&](std::int32_t corner) { return corner >= offset; });
    const auto from = static_cast<std::size_t>(first - inWorld.triangles.begin());
    ASSERT_GT(from, 0u);
    std::vector<std::int32_t> lattice(first, inWorld.triangles.end());
    for (std::int32_t& corner : lattice) {
        corner -= offset;
    }
    EXPECT_EQ(lattice, lone.triangles);
    std::vector<std::size_t> groups;
    for (const std::size_t start : inWorld.groupStarts) {
        if (start >= from) {
            groups.push_back(start - from);
        }
    }
    EXPECT_EQ(groups, lone.groupStarts);
}

} // namespace
