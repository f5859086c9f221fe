#include "LatticeFaces.h"

void AppendLatticeTriangles(std::vector<std::int32_t>& triangles, const LatticeQuad& quad) {
    const std::array<std::int32_t, 4>& q = quad.corners;
    // The corners turn from the second axis after the side's to the third, which
    // points along the side's own axis: the far side keeps the order, the near one turns it.
    if (quad.farSide) {
        triangles.insert(triangles.end(), {q[0], q[1], q[2], q[0], q[2], q[3]});
    } else {
        triangles.insert(triangles.end(), {q[0], q[2], q[1], q[0], q[3], q[2]});
    }
}

std::vector<std::int32_t> LatticeSurfaceTriangles(std::int32_t nx, std::int32_t ny,
                                                  std::int32_t nz) {
    std::vector<std::int32_t> triangles;
    ForEachLatticeQuad({nx, ny, nz},
                       [&](const LatticeQuad& quad) { AppendLatticeTriangles(triangles, quad); });
    return triangles;
}
