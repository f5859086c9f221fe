#pragma once

#include "Options.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class CMesh;

// The mesh as the window builds it: the lattice constructor, then BuildLattice.
std::unique_ptr<CMesh> BuildMesh(const SimOptions& options);
// Empty when every node index of --force and --fix exists, else the message.
std::string CheckNodeIndices(const SimOptions& options, std::int32_t nodeCount);
// Rotation, external forces and fixed nodes; the indices must have been checked.
void ApplyLoads(const SimOptions& options, CMesh& mesh);
// The first node whose position or velocity is not finite.
std::optional<std::int32_t> FirstNonFiniteNode(const CMesh& mesh);
