#pragma once

#include <cstdint>

// What a mesh will take in memory, estimated before it is built from the sizes
// of its structures, so that a lattice or a body of revolution the process
// cannot hold is refused with a message instead of dying half-built. Keep the
// estimate in step with the storage of CNode, CSpring and their spring lists:
// whoever changes that storage changes EstimateMeshBytes with it (a test
// compares it with the peak measured while a mesh is built and stepped).
// What the process may take is budget/MemoryBudget.h's.

// Bytes for `nodes` nodes and `springs` springs, heap overhead and the slack
// of growing spring lists included; saturates instead of overflowing.
std::uint64_t EstimateMeshBytes(std::uint64_t nodes, std::uint64_t springs);

// The number of springs BuildLattice creates for these sizes (each at least 1).
std::uint64_t LatticeSpringCount(std::int64_t nx, std::int64_t ny, std::int64_t nz, bool diagonal);
