#pragma once

#include <cstdint>
#include <string>

// What a mesh will take in memory, estimated before it is built from the sizes
// of its structures, so that a lattice or a body of revolution the process
// cannot hold is refused with a message instead of dying half-built. Keep the
// estimate in step with the storage of CNode, CSpring and their spring lists:
// whoever changes that storage changes EstimateMeshBytes with it (a test
// compares it with the peak measured while a mesh is built and stepped).

// Bytes for `nodes` nodes and `springs` springs, heap overhead and the slack
// of growing spring lists included; saturates instead of overflowing.
std::uint64_t EstimateMeshBytes(std::uint64_t nodes, std::uint64_t springs);

// The number of springs BuildLattice creates for these sizes (each at least 1).
std::uint64_t LatticeSpringCount(std::int64_t nx, std::int64_t ny, std::int64_t nz, bool diagonal);

// The machine's physical memory in bytes; 0 when the system does not say.
std::uint64_t PhysicalMemoryBytes();

// The memory limit of the process's control group in bytes: the smallest
// memory.max (cgroup v2) or memory.limit_in_bytes (v1) on the way from its
// group up to the root of the hierarchy; 0 when there is none. `root` is
// put in front of every path read (/proc/self/cgroup, /proc/self/mountinfo and
// the mount points), so tests can hand it a tree of their own.
std::uint64_t CgroupMemoryLimitBytes(const std::string& root = {});

// The budget that a limit of `limit` bytes leaves for one mesh: the limit less
// a margin for the rest of the process and for what the estimate leaves out
// (an eighth, at least 256 MiB, but never more than half). 0 stays 0.
std::uint64_t BudgetWithinLimit(std::uint64_t limit);

// The most memory a new mesh may take: BudgetWithinLimit of the smaller of
// physical memory and the cgroup limit, lowered to the cap when one is set;
// UINT64_MAX when nothing is known and no cap is set.
std::uint64_t MemoryBudgetBytes();
// Lowers the budget for every mesh made afterwards (the runner's --max-memory,
// the window's settings); 0 removes the cap. Any thread.
void SetMemoryBudgetCap(std::uint64_t bytes);
std::uint64_t MemoryBudgetCap();

// "needs about 1.5 GiB of memory; the memory budget is 768.0 MiB" for the two
// byte counts.
std::string DescribeMemoryShortage(std::uint64_t needed, std::uint64_t budget);
// "1.5 GiB", "768.0 MiB", "512 bytes".
std::string DescribeBytes(std::uint64_t bytes);
