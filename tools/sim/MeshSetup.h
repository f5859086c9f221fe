#pragma once

#include "Options.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class CMesh;

// The mesh as the window builds it: the lattice constructor, then BuildLattice;
// or the mesh file read with the spring constants (and the mass, when given).
// Null when the file could not be read; `error` then says where and why.
std::unique_ptr<CMesh> BuildMesh(const SimOptions& options, std::string& error);
// Empty when every node index of --force and --fix exists, else the message.
std::string CheckNodeIndices(const SimOptions& options, std::int32_t nodeCount);
// Rotation, external forces and fixed nodes; the indices must have been checked.
void ApplyLoads(const SimOptions& options, CMesh& mesh);
// The first node whose position or velocity is not finite.
std::optional<std::int32_t> FirstNonFiniteNode(const CMesh& mesh);
