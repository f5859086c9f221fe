#pragma once

#include "meshfile/import/VolumeMesh.h"

// Gmsh's part of a fill, run only in the import helper: the closed surface as
// a discrete surface (or, with `remesh`, classified and meshed anew), a loop,
// a volume and its 3-D mesh, with edges of at most `size`. Without `remesh`
// the tetrahedra must fill exactly the volume the surface encloses, or the
// fill fails (a surface that intersects itself or faces both ways).
ReadOutcome<VolumeMesh> FillWithGmsh(const TriangleSurface& surface, double size, bool remesh);
