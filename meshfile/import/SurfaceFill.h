#pragma once

#include "ImportSettings.h"
#include "VolumeMesh.h"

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

// Splits every triangle into four at its edge midpoints while the longest
// edge is longer than `longest` and the count stays at most `maxTriangles`.
void SubdivideSurface(TriangleSurface& surface, double longest, std::size_t maxTriangles);
