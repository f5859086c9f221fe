#pragma once

#include "VolumeMesh.h"

#include <string_view>

// Reads an OFF surface held in memory: the header (OFF, COFF, NOFF, STOFF and
// the like), the counts, one point per line (extra values such as colours
// ignored) and one polygon per line, split into a fan of triangles. '#'
// starts a comment. Read here rather than by Assimp, whose OFF reader does
// not survive hostile counts.
ReadOutcome<TriangleSurface> ReadOffSurface(std::string_view bytes);
