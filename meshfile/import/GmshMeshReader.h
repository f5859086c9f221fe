#pragma once

#include "VolumeMesh.h"

#include <string_view>

// Reads a Gmsh mesh file (.msh) held in memory: format 2.x and 4.1, ASCII and
// binary (either byte order). Tetrahedra of every order become corner
// tetrahedra; every other element kind is left out with a note. Sections the
// body needs nothing from ($PhysicalNames, $Entities, $NodeData, ...) are
// skipped.
ReadOutcome<VolumeMesh> ReadGmshMesh(std::string_view bytes);
