/*
 * Combines physical memory, the cgroup limit and a process-wide cap into one byte budget, and
 * words byte counts for messages. Only the cap is stored, so each budget request queries the
 * system again. Limits use 0 for "none", while a finished budget uses the largest 64-bit value.
 */
#include "MemoryBudget.h"

#include "CgroupLimit.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <fstream>
#include <limits>
#include <string>
#include <unistd.h>

namespace {

// Also the result of an overflowing product; RemainingMemoryBudget tests for it to recognise "no
// budget".
constexpr std::uint64_t kSaturated = std::numeric_limits<std::uint64_t>::max();

// 0 means no cap. Relaxed access is enough, since no other data is published through this value.
std::atomic<std::uint64_t> g_budgetCap{0};

std::string Amount(std::uint64_t bytes) {
    static constexpr const char* kUnits[] = {"bytes", "KiB", "MiB", "GiB", "TiB", "PiB", "EiB"};
    double value = static_cast<double>(bytes);
    int unit = 0;
    // The bound of 6 keeps the index on the last unit. 1610612736 bytes are divided three times
    // and print as "1.5 GiB".
    while (value >= 1024.0 && unit < 6) {
        value /= 1024.0;
        ++unit;
    }
    char text[32];
    if (unit == 0) {
        std::snprintf(text, sizeof text, "%llu bytes", static_cast<unsigned long long>(bytes));
    } else {
        std::snprintf(text, sizeof text, "%.1f %s", value, kUnits[unit]);
    }
    return text;
}

} // namespace

std::uint64_t PhysicalMemoryBytes() {
    const long pages = ::sysconf(_SC_PHYS_PAGES);
    const long pageSize = ::sysconf(_SC_PAGESIZE);
    if (pages <= 0 || pageSize <= 0) {
        return 0;
    }
    const auto count = static_cast<std::uint64_t>(pages);
    const auto size = static_cast<std::uint64_t>(pageSize);
    // Dividing first detects overflow before the product could wrap.
    return count > kSaturated / size ? kSaturated : count * size;
}

std::uint64_t BudgetWithinLimit(std::uint64_t limit) {
    constexpr std::uint64_t kLeastMargin = std::uint64_t{256} << 20;
    // 16 GiB gives up 2 GiB, 1 GiB gives up 256 MiB, and 256 MiB gives up half, 128 MiB.
    const std::uint64_t margin = std::min(limit / 2, std::max(limit / 8, kLeastMargin));
    return limit - margin;
}

std::uint64_t MemoryBudgetBytes() {
    const std::uint64_t limit = SmallerLimit(PhysicalMemoryBytes(), CgroupMemoryLimitBytes());
    // An unknown limit must bypass the margin, which would turn it into a budget of 0.
    const std::uint64_t budget = limit == 0 ? kSaturated : BudgetWithinLimit(limit);
    const std::uint64_t cap = g_budgetCap.load(std::memory_order_relaxed);
    return cap == 0 ? budget : std::min(budget, cap);
}

void SetMemoryBudgetCap(std::uint64_t bytes) {
    g_budgetCap.store(bytes, std::memory_order_relaxed);
}

std::uint64_t MemoryBudgetCap() {
    return g_budgetCap.load(std::memory_order_relaxed);
}

std::uint64_t ResidentBytes(int pid) {
    std::ifstream statm(pid == 0 ? std::string("/proc/self/statm")
                                 : "/proc/" + std::to_string(pid) + "/statm");
    std::uint64_t size = 0;
    std::uint64_t resident = 0;
    const long pageSize = ::sysconf(_SC_PAGESIZE);
    // statm counts in pages; the total size is read only to reach the resident field.
    if (!(statm >> size >> resident) || pageSize <= 0) {
        return 0;
    }
    return resident * static_cast<std::uint64_t>(pageSize);
}

std::uint64_t RemainingMemoryBudget(std::uint64_t budget) {
    if (budget == 0) {
        budget = MemoryBudgetBytes();
    }
    if (budget == kSaturated) {
        return 0;
    }
    const std::uint64_t held = ResidentBytes();
    // A failed reading counts as 0 held, which leaves the whole budget.
    return held >= budget ? 1 : budget - held;
}

std::string DescribeMemoryShortage(std::uint64_t needed, std::uint64_t budget) {
    return "needs about " + Amount(needed) + " of memory; the memory budget is " + Amount(budget);
}

std::string DescribeBytes(std::uint64_t bytes) {
    return Amount(bytes);
}
