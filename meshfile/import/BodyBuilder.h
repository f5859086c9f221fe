#pragma once

#include "ImportSettings.h"
#include "ImportedBody.h"
#include "VolumeMesh.h"

// Makes a body from tetrahedra: every point used by a tetrahedron becomes a
// node, every distinct edge one spring at its rest length (pre-tension 0),
// with masses and spring constants by the rules of ImportSettings. Degenerate
// tetrahedra (no volume) are left out with a note. The faces of one
// tetrahedron only are the surface. The mesh is scaled and centred unless the
// settings keep the units. Refuses a body that would not fit the memory limit.
ImportedBody BuildVolumeBody(const VolumeMesh& volume, const ImportSettings& settings);

// Makes a shell from an open surface: triangle edges as springs, a bending
// spring across every edge two triangles share (between their far corners,
// a quarter as stiff by the same rule), masses from the triangle areas.
ImportedBody BuildShellBody(const TriangleSurface& surface, const ImportSettings& settings);
