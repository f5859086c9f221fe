#pragma once

#include "ImportSettings.h"
#include "VolumeMesh.h"

#include <cstddef>
#include <cstdint>

// True when every edge of the surface belongs to exactly two triangles: the
// surface encloses a volume (or several).
bool IsClosedSurface(const TriangleSurface& surface);

// Fills a closed surface with tetrahedra by Gmsh's library. By default the
// file's triangles stay the boundary (a discrete surface, a surface loop, a
// volume, a 3-D mesh); triangles much coarser than the mesh size are first
// split into four along their edge midpoints, which keeps the surface and its
// volume exactly. With `settings.remesh` the surface is classified and
// reparametrised and meshed anew. Gmsh runs in the import helper
// (IsolatedRead.h), one fill at a time: each holds a whole mesh. A surface
// Gmsh cannot fill (self-intersections, for example) fails with Gmsh's reason.
ReadOutcome<VolumeMesh> FillSurface(const TriangleSurface& surface, const ImportSettings& settings);

// How long Gmsh may fill a surface of `triangles` triangles: 30 s and a
// second more for every 2000 (Gmsh fills about 7000 a second), at most ten
// minutes.
int FillTimeoutSeconds(std::size_t triangles);
// The least memory Gmsh takes to fill inside a surface, per triangle of the
// surface (it took 3.1 KiB for 100 000 and its tetrahedra): a fill that
// needs more than the budget leaves is refused before it starts.
inline constexpr std::uint64_t kLeastFillBytesPerTriangle = 2048;

// Splits every triangle into four at its edge midpoints while the longest
// edge is longer than `longest` and the count stays at most `maxTriangles`.
void SubdivideSurface(TriangleSurface& surface, double longest, std::size_t maxTriangles);
