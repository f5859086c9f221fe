#pragma once

#include <array>
#include <cstdint>
#include <vector>

// A lattice's six outer sides as quads of four nodes, node i + (j + k*ny)*nx
// lying at increasing x, y, z with i, j, k. The one enumeration of them: a
// lattice's own surface (CBodySurface) and the triangles a lattice keeps when
// it becomes a body of a larger mesh (LatticeBody) are both made here, in the
// same order.

// A lattice that became a body of a larger mesh: its nodes are firstNode +
// the lattice's own indices, and its surface is still its six sides of quads.
struct LatticeBody {
    std::int32_t firstNode = 0;
    std::array<std::int32_t, 3> size{};

    friend bool operator==(const LatticeBody&, const LatticeBody&) = default;
};

struct LatticeQuad {
    std::array<std::int32_t, 4> corners{}; // in order round the quad
    bool farSide = false;                  // on its axis's highest node layer
    bool sideBegins = false;               // the first quad of its side
};

// Calls visit(const LatticeQuad&) for every quad, side by side: lowest x,
// highest x, then y, then z. None below 2 nodes a side.
template <class Visit>
void ForEachLatticeQuad(const std::array<std::int32_t, 3>& size, Visit&& visit) {
    if (size[0] < 2 || size[1] < 2 || size[2] < 2) {
        return;
    }
    const auto index = [&](const std::array<std::int32_t, 3>& at) {
        return at[0] + (at[1] + at[2] * size[1]) * size[0];
    };
    for (int a = 0; a < 3; ++a) {
        const int b = (a + 1) % 3;
        const int c = (a + 2) % 3;
        for (const std::int32_t side : {0, size[a] - 1}) {
            LatticeQuad quad;
            quad.farSide = side == size[a] - 1;
            quad.sideBegins = true;
            for (std::int32_t u = 0; u + 1 < size[b]; ++u) {
                for (std::int32_t v = 0; v + 1 < size[c]; ++v) {
                    std::array<std::int32_t, 3> p{};
                    p[a] = side;
                    const auto corner = [&](std::int32_t du, std::int32_t dv) {
                        p[b] = u + du;
                        p[c] = v + dv;
                        return index(p);
                    };
                    quad.corners = {corner(0, 0), corner(1, 0), corner(1, 1), corner(0, 1)};
                    visit(static_cast<const LatticeQuad&>(quad));
                    quad.sideBegins = false;
                }
            }
        }
    }
}

// Appends the quad as two triangles, counter-clockwise seen from outside.
void AppendLatticeTriangles(std::vector<std::int32_t>& triangles, const LatticeQuad& quad);

// Every quad as two triangles (AppendLatticeTriangles), in ForEachLatticeQuad's order.
std::vector<std::int32_t> LatticeSurfaceTriangles(std::int32_t nx, std::int32_t ny,
                                                  std::int32_t nz);
