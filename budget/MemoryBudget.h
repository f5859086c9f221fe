#pragma once

#include <algorithm>
#include <cstdint>
#include <string>

// How much memory one new mesh may take: what the machine and the process's
// control group allow, less a margin, lowered by a cap the runner or the
// window sets. Read by whatever sizes a body before building it (lattices,
// mesh files, imports, state files). No Qt, no mesh: plain system queries.

// The machine's physical memory in bytes; 0 when the system does not say.
std::uint64_t PhysicalMemoryBytes();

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

// Lowers the cap to `bytes` (never raising one already set; 0 leaves it) for
// as long as it lives, as --max-memory does for one command; the cap before
// it comes back after.
class CBudgetCap {
public:
    explicit CBudgetCap(std::uint64_t bytes) : m_previous(MemoryBudgetCap()) {
        if (bytes != 0) {
            SetMemoryBudgetCap(m_previous == 0 ? bytes : std::min(bytes, m_previous));
        }
    }
    ~CBudgetCap() { SetMemoryBudgetCap(m_previous); }
    CBudgetCap(const CBudgetCap&) = delete;
    CBudgetCap& operator=(const CBudgetCap&) = delete;

private:
    std::uint64_t m_previous;
};

// Resident memory of the process `pid` (0: this process) in bytes, from
// /proc; 0 when it cannot be read.
std::uint64_t ResidentBytes(int pid = 0);

// What the budget leaves for a helper process of this one: the memory budget
// (or `budget` when not 0) less what this process holds now; 0 when there is
// no budget to keep to (none known, no cap), 1 when nothing is left.
std::uint64_t RemainingMemoryBudget(std::uint64_t budget = 0);

// "needs about 1.5 GiB of memory; the memory budget is 768.0 MiB" for the two
// byte counts.
std::string DescribeMemoryShortage(std::uint64_t needed, std::uint64_t budget);
// "1.5 GiB", "768.0 MiB", "512 bytes".
std::string DescribeBytes(std::uint64_t bytes);
