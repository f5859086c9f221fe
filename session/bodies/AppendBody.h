#pragma once

#include "meshfile/FileReason.h"
#include "meshfile/state/MeshSnapshot.h"
#include "network/BodyTable.h"

#include <cstdint>
#include <memory>
#include <string>

class CMesh;

// Appends `body` to `world`: its nodes after the world's, its springs after
// the world's with their ends moved by the world's node count (each node's
// spring list keeps its order), its quads and surface triangles likewise.
// A world of more than one body is no lattice (LatticeNode no longer finds
// cells): a lattice among them is one of its latticeBodies, keeping its six
// sides of quads.
void AppendSnapshot(MeshSnapshot& world, const MeshSnapshot& body);

// What appending gives: the new mesh, or why there is none.
struct AppendedWorld {
    std::unique_ptr<CMesh> mesh; // null on failure
    std::string error;           // "needs about ... of memory; the memory budget is ..."
    FileReason why;              // OverBudget, for the window's language
};

// A new mesh of `world`'s bodies followed by `body` (world null or empty:
// the body's own mesh, untouched). `table` describes the world and gains
// `entry` with its node range filled in. The combined mesh is refused before
// it is built when EstimateMeshBytes exceeds `memoryLimit` (0: the memory
// budget, MemoryBudgetBytes). Throws std::bad_alloc when memory runs out.
AppendedWorld AppendBody(const CMesh* world, std::unique_ptr<CMesh> body, BodyTable& table,
                         BodyEntry entry, std::uint64_t memoryLimit = 0);
