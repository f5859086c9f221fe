#pragma once

#include "VolumeMesh.h"

#include <cstdint>
#include <string>
#include <string_view>

// Reads a TetGen mesh from the texts of its .node and .ele files: points with
// optional attributes and boundary markers, tetrahedra of 4 or 10 nodes (the
// first four are the corners) with optional attributes. '#' starts a comment.
// Numbering may start at 0 or 1, as the first point says. Counts whose import
// would take more than `memoryLimit` bytes (0: the memory budget) are
// refused before anything is sized by them (ImportBytes).
ReadOutcome<VolumeMesh> ReadTetGenMesh(std::string_view nodeText, std::string_view eleText,
                                       std::uint64_t memoryLimit = 0);

// The other file of a TetGen pair: "body.1.ele" for "body.1.node" and back;
// empty when the name ends in neither.
std::string TetGenPartner(const std::string& fileName);
