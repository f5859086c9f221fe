/*
 * Lists the triangles of a lattice's six outer faces, axis by axis, the near side before the far
 * one, each quad split along the diagonal from its first corner. A 2x2x2 lattice gives 12
 * triangles, so 36 indices.
 */
#include "session/bodies/LatticeFaces.h"

#include <array>

std::vector<std::int32_t> LatticeSurfaceTriangles(std::int32_t nx, std::int32_t ny,
                                                  std::int32_t nz) {
    std::vector<std::int32_t> triangles;
    const std::array<std::int32_t, 3> size{nx, ny, nz};
    if (nx < 2 || ny < 2 || nz < 2) {
        return triangles;
    }
    const auto index = [&](const std::array<std::int32_t, 3>& at) {
        return at[0] + (at[1] + at[2] * size[1]) * size[0];
    };
    for (int a = 0; a < 3; ++a) {
        // Taking b and c cyclically after a makes b x c point along +a for all three axes, so one
        // winding rule serves them all.
        const int b = (a + 1) % 3;
        const int c = (a + 2) % 3;
        for (const std::int32_t side : {0, size[a] - 1}) {
            for (std::int32_t u = 0; u + 1 < size[b]; ++u) {
                for (std::int32_t v = 0; v + 1 < size[c]; ++v) {
                    std::array<std::int32_t, 3> p{};
                    p[a] = side;
                    const auto corner = [&](std::int32_t du, std::int32_t dv) {
                        p[b] = u + du;
                        p[c] = v + dv;
                        return index(p);
                    };
                    // On the far x face of a 2x2x2 lattice these are 1, 3, 7, 5, giving triangles
                    // 1-3-7 and 1-7-5.
                    const std::int32_t q[4] = {corner(0, 0), corner(1, 0), corner(1, 1),
                                               corner(0, 1)};
                    // b x c points along +a: the far face keeps the order, the near one turns it.
                    if (side == size[a] - 1) {
                        triangles.insert(triangles.end(), {q[0], q[1], q[2], q[0], q[2], q[3]});
                    } else {
                        triangles.insert(triangles.end(), {q[0], q[2], q[1], q[0], q[3], q[2]});
                    }
                }
            }
        }
    }
    return triangles;
}
