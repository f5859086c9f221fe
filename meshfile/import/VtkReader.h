#pragma once

#include "VolumeMesh.h"

#include <cstdint>
#include <string_view>

// Reads a legacy VTK file (.vtk) held in memory: an unstructured grid in ASCII
// or binary (big-endian), with its cells as one CELLS list (versions up to 4.2)
// or as offsets and connectivity (5.x). Tetrahedra (cell types 10 and 24, the
// latter by its corners) are kept; other cells are left out with a note, and
// point and cell data are not read. Points, cell lists and tetrahedra whose
// import would take more than `memoryLimit` bytes (0: the memory budget;
// ImportBytes) are refused before anything is sized by them.
ReadOutcome<VolumeMesh> ReadVtkMesh(std::string_view bytes, std::uint64_t memoryLimit = 0);
