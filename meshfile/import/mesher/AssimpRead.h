#pragma once

#include "meshfile/import/VolumeMesh.h"

#include <string_view>

// Assimp's read of a surface file held in memory, without welding: every
// mesh of the scene put in place by its node transforms, polygons split into
// triangles, points and lines counted in notes. Runs only in the import
// helper; `extension` without the dot tells the format.
ReadOutcome<TriangleSurface> ReadWithAssimp(std::string_view bytes, std::string_view extension);
