#pragma once

#include "VolumeMesh.h"

#include <string>
#include <string_view>

// Reads a TetGen mesh from the texts of its .node and .ele files: points with
// optional attributes and boundary markers, tetrahedra of 4 or 10 nodes (the
// first four are the corners) with optional attributes. '#' starts a comment.
// Numbering may start at 0 or 1, as the first point says.
ReadOutcome<VolumeMesh> ReadTetGenMesh(std::string_view nodeText, std::string_view eleText);

// The other file of a TetGen pair: "body.1.ele" for "body.1.node" and back;
// empty when the name ends in neither.
std::string TetGenPartner(const std::string& fileName);
