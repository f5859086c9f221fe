#pragma once

#include <cstdint>
#include <vector>

// A lattice's six outer faces as triangles by node index (node i + (j +
// k*ny)*nx), each quad as two, counter-clockwise seen from outside, in the
// order the world's surface (network/surface) collects them: what a lattice
// keeps of its faces once it is a part of a larger mesh, which is no lattice.
// Empty below 2 nodes a side.
std::vector<std::int32_t> LatticeSurfaceTriangles(std::int32_t nx, std::int32_t ny,
                                                  std::int32_t nz);
