#pragma once

#include "VolumeMesh.h"

#include <cstdint>
#include <string_view>

// Reads an OFF surface held in memory: the header (OFF, COFF, NOFF, STOFF and
// the like), the counts, one point per line (extra values such as colours
// ignored) and one polygon per line, split into a fan of triangles. '#'
// starts a comment. Read here rather than by Assimp, whose OFF reader does
// not survive hostile counts.
// Counts whose read would take more than `memoryLimit` bytes (0: the memory
// budget) are refused before anything is sized by them.
ReadOutcome<TriangleSurface> ReadOffSurface(std::string_view bytes, std::uint64_t memoryLimit = 0);
