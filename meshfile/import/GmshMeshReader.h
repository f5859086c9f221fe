#pragma once

#include "VolumeMesh.h"

#include <cstdint>
#include <string_view>

// Reads a Gmsh mesh file (.msh) held in memory: format 2.x and 4.1, ASCII and
// binary (either byte order). Tetrahedra of every order become corner
// tetrahedra; every other element kind is left out with a note. Sections the
// body needs nothing from ($PhysicalNames, $Entities, $NodeData, ...) are
// skipped. Nodes and tetrahedra whose import would take more than
// `memoryLimit` bytes (0: the memory budget; ImportBytes) are refused as they
// are read, before the lists grow past it.
ReadOutcome<VolumeMesh> ReadGmshMesh(std::string_view bytes, std::uint64_t memoryLimit = 0);
