#pragma once

#include <cstdint>
#include <vector>

class CMesh;

// The surface of a body as triangles by node index, three per triangle,
// counter-clockwise seen from outside: what --surface-out writes and what a
// lattice keeps of its faces once it is a part of a larger mesh. Qt-free; the
// picture's own surface (render/SurfacePicture) also shows the faces a cut opens.

// A lattice's six outer faces, each quad as two triangles, in the order the
// surface picture draws them (node i + (j + k*ny)*nx). Empty below 2 nodes a side.
std::vector<std::int32_t> LatticeSurfaceTriangles(std::int32_t nx, std::int32_t ny,
                                                  std::int32_t nz);

// The mesh's surface: its own triangles (an imported body, a world of several
// bodies); else a lattice's outer faces; else its surface quads split in two;
// else none.
std::vector<std::int32_t> SurfaceTriangles(const CMesh& mesh);
