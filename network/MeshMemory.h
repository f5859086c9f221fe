#pragma once

#include <cstdint>
#include <string>

// What a mesh will take in memory, estimated before it is built from the sizes
// of its structures, so that a lattice or a body of revolution the machine
// cannot hold is refused with a message instead of dying half-built. Keep the
// estimate in step with the storage of CNode, CSpring and their spring lists:
// whoever changes that storage changes EstimateMeshBytes with it.

// Bytes for `nodes` nodes and `springs` springs, heap overhead and the slack
// of growing spring lists included; saturates instead of overflowing.
std::uint64_t EstimateMeshBytes(std::uint64_t nodes, std::uint64_t springs);

// The number of springs BuildLattice creates for these sizes (each at least 1).
std::uint64_t LatticeSpringCount(std::int64_t nx, std::int64_t ny, std::int64_t nz, bool diagonal);

// The machine's physical memory in bytes; 0 when the system does not say.
std::uint64_t PhysicalMemoryBytes();

// "needs about 1.5 GiB of memory; this machine has 768.0 MiB of physical
// memory" for the two byte counts.
std::string DescribeMemoryShortage(std::uint64_t needed, std::uint64_t physical);
