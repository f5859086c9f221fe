#pragma once

#include "VolumeMesh.h"

#include <atomic>
#include <cstdint>
#include <string_view>

// Reads a surface (STL, OBJ, PLY through Assimp, OFF by its own reader)
// held in memory; `extension` without the dot ("stl") tells the format.
// Polygons are split into triangles, every mesh of the scene is put in place
// by its node transforms, and points with exactly the same coordinates are
// joined, so that the triangles of an STL file share their corners. Points
// and lines are left out with a note. Assimp runs in the import helper
// (IsolatedRead.h): a file that crashes or hangs it fails with a message.

// How long Assimp may take over a file of `bytes` bytes by default: 20 s and
// a second more for every 8 MiB.
int SurfaceReadTimeoutSeconds(std::uint64_t bytes);

// `cancel`, when given and set, stops Assimp's child (see RunInChildProcess);
// a timeout of 0 is SurfaceReadTimeoutSeconds; `memoryLimit` (0: what the
// budget leaves) bounds the helper.
ReadOutcome<TriangleSurface> ReadSurface(std::string_view bytes, std::string_view extension,
                                         int timeoutSeconds = 0,
                                         const std::atomic<bool>* cancel = nullptr,
                                         std::uint64_t memoryLimit = 0);
// The same for the whole of the regular file open on `fd`: Assimp's helper
// maps it, and the program holds no copy of it. OFF is read here from bytes only.
ReadOutcome<TriangleSurface> ReadSurfaceFile(int fd, std::uint64_t size, std::string_view extension,
                                             int timeoutSeconds = 0,
                                             const std::atomic<bool>* cancel = nullptr,
                                             std::uint64_t memoryLimit = 0);

// Joins points with exactly the same coordinates and drops triangles that
// then name a corner twice.
void WeldPoints(TriangleSurface& surface);
