#pragma once

#include "VolumeMesh.h"

#include <atomic>
#include <string_view>

// Reads a surface (STL, OBJ, PLY through Assimp, OFF by its own reader)
// held in memory; `extension` without the dot ("stl") tells the format.
// Polygons are split into triangles, every mesh of the scene is put in place
// by its node transforms, and points with exactly the same coordinates are
// joined, so that the triangles of an STL file share their corners. Points
// and lines are left out with a note. Assimp runs in the import helper
// (IsolatedRead.h): a file that crashes or hangs it fails with a message.
// How long Assimp may take over one file by default.
inline constexpr int kSurfaceReaderTimeoutSeconds = 120;

// `cancel`, when given and set, stops Assimp's child (see RunInChildProcess).
ReadOutcome<TriangleSurface> ReadSurface(std::string_view bytes, std::string_view extension,
                                         int timeoutSeconds = kSurfaceReaderTimeoutSeconds,
                                         const std::atomic<bool>* cancel = nullptr);

// Joins points with exactly the same coordinates and drops triangles that
// then name a corner twice.
void WeldPoints(TriangleSurface& surface);
