#include "MeshMemory.h"

#include "Node.h"
#include "Spring.h"
#include "step/Topology.h"
#include "storage/MeshStorage.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cstdio>
#include <fstream>
#include <limits>
#include <sstream>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace {

constexpr std::uint64_t kSaturated = std::numeric_limits<std::uint64_t>::max();

// What the allocator takes for one block: its size plus a header, rounded up
// to its alignment (glibc malloc: 8 bytes of header, 16-byte chunks).
constexpr std::uint64_t HeapBlock(std::uint64_t bytes) {
    return (bytes + 8 + 15) / 16 * 16;
}

// The time step's tables per node: the start of its spring entries and its
// flags in each cached pass plan.
constexpr std::uint64_t kStepTablesPerNode = sizeof(std::int32_t) + std::uint64_t{2} * 8;
// A node in the mesh's array, with the two heap blocks of its spring lists and
// its state in the mesh's flat storage.
constexpr std::uint64_t kBytesPerNode =
    sizeof(CNode) + 2 * HeapBlock(0) + MeshStorage::kBytesPerNode + kStepTablesPerNode;
// The step's tables per spring: two entries (record offset and sign), its
// place in the sweep order with both ends, its place by record, and the
// scratch of building them (each record's ends, a plan's flag). The entries
// grow by doubling: up to three times their size while they grow.
constexpr std::uint64_t kStepTablesPerSpring = std::uint64_t{3} * 2 * sizeof(std::uint32_t) +
                                               sizeof(step::PassSpring) + sizeof(std::int32_t) +
                                               2 * sizeof(std::int32_t) + 1;
// A spring's entry at one end: its address in the node's spring list.
constexpr std::uint64_t kListEntryBytes = sizeof(void*);
// A spring is its record and its object in the mesh's storage, listed at both
// ends; a growing list holds up to twice its entries.
constexpr std::uint64_t kBytesPerSpring =
    MeshStorage::kBytesPerSpring + std::uint64_t{2} * 2 * kListEntryBytes + kStepTablesPerSpring;

// a * b + c, or kSaturated past the range.
std::uint64_t MultiplyAdd(std::uint64_t a, std::uint64_t b, std::uint64_t c) {
    if (b != 0 && a > (kSaturated - c) / b) {
        return kSaturated;
    }
    return a * b + c;
}

// The limit written in a cgroup file: a byte count, or none for "max" (v2),
// an unreadable file and v1's "no limit", which is the largest page-aligned
// 64-bit count (anything from 2^62 on is taken as that).
std::uint64_t ReadLimitFile(const std::string& path) {
    std::ifstream file(path);
    std::string text;
    if (!(file >> text)) {
        return 0;
    }
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size() ||
        value >= (std::uint64_t{1} << 62)) {
        return 0;
    }
    return value;
}

std::uint64_t SmallerLimit(std::uint64_t a, std::uint64_t b) {
    if (a == 0) {
        return b;
    }
    return b == 0 ? a : std::min(a, b);
}

std::vector<std::string> Split(std::string_view text, char separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t at = 0; at <= text.size(); ++at) {
        if (at == text.size() || text[at] == separator) {
            parts.emplace_back(text.substr(start, at - start));
            start = at + 1;
        }
    }
    return parts;
}

// Where a hierarchy is mounted: the group path its mount shows (the
// "root" field of mountinfo) and the mount point.
struct Mount {
    std::string groupRoot;
    std::string point;
    bool found = false;
};

// The mount of the v2 hierarchy (`controller` empty) or of the v1 hierarchy
// that holds `controller`.
Mount FindMount(const std::string& mountInfoPath, const std::string& controller) {
    std::ifstream file(mountInfoPath);
    for (std::string line; std::getline(file, line);) {
        // id parent major:minor root mount-point options [optional...] - type source super-options
        const std::size_t dash = line.find(" - ");
        if (dash == std::string::npos) {
            continue;
        }
        std::istringstream head(line.substr(0, dash));
        std::istringstream tail(line.substr(dash + 3));
        std::string id, parent, device, root, point, type, source, options;
        if (!(head >> id >> parent >> device >> root >> point) || !(tail >> type >> source)) {
            continue;
        }
        tail >> options;
        const bool match =
            controller.empty()
                ? type == "cgroup2"
                : type == "cgroup" && std::ranges::count(Split(options, ','), controller) > 0;
        if (match) {
            return {root, point, true};
        }
    }
    return {};
}

// The smallest limit named `fileName` from the group's folder up to the mount point.
std::uint64_t LimitAlongPath(const std::string& root, const Mount& mount, std::string group,
                             const char* fileName) {
    // The group path is relative to the hierarchy's root; the mount shows its groupRoot.
    if (mount.groupRoot != "/" && group.starts_with(mount.groupRoot)) {
        group.erase(0, mount.groupRoot.size());
    } else if (mount.groupRoot != "/") {
        group.clear(); // a group outside what is mounted: only the mount point's own limit
    }
    std::uint64_t limit = 0;
    for (;;) {
        while (!group.empty() && group.back() == '/') {
            group.pop_back();
        }
        std::string path = root;
        path += mount.point;
        path += group;
        path += '/';
        path += fileName;
        limit = SmallerLimit(limit, ReadLimitFile(path));
        if (group.empty()) {
            return limit;
        }
        group.erase(group.rfind('/') == std::string::npos ? 0 : group.rfind('/'));
    }
}

std::atomic<std::uint64_t> g_budgetCap{0};

std::string Amount(std::uint64_t bytes) {
    static constexpr const char* kUnits[] = {"bytes", "KiB", "MiB", "GiB", "TiB", "PiB", "EiB"};
    double value = static_cast<double>(bytes);
    int unit = 0;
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

std::uint64_t EstimateMeshBytes(std::uint64_t nodes, std::uint64_t springs) {
    // Past what the storage's 32-bit offsets reach no memory will do.
    if (nodes > static_cast<std::uint64_t>(MeshStorage::kMaxNodes) ||
        springs > static_cast<std::uint64_t>(MeshStorage::kMaxSprings)) {
        return kSaturated;
    }
    return MultiplyAdd(nodes, kBytesPerNode, MultiplyAdd(springs, kBytesPerSpring, 0));
}

std::uint64_t LatticeSpringCount(std::int64_t nx, std::int64_t ny, std::int64_t nz, bool diagonal) {
    if (nx < 1 || ny < 1 || nz < 1) {
        return 0;
    }
    const auto x = static_cast<std::uint64_t>(nx);
    const auto y = static_cast<std::uint64_t>(ny);
    const auto z = static_cast<std::uint64_t>(nz);
    // Links along +x, +y and +z, then four space diagonals per cell.
    std::uint64_t springs = (x - 1) * y * z + x * (y - 1) * z + x * y * (z - 1);
    if (diagonal) {
        springs += 4 * (x - 1) * (y - 1) * (z - 1);
    }
    return springs;
}

std::uint64_t PhysicalMemoryBytes() {
    const long pages = ::sysconf(_SC_PHYS_PAGES);
    const long pageSize = ::sysconf(_SC_PAGESIZE);
    if (pages <= 0 || pageSize <= 0) {
        return 0;
    }
    return MultiplyAdd(static_cast<std::uint64_t>(pages), static_cast<std::uint64_t>(pageSize), 0);
}

std::uint64_t CgroupMemoryLimitBytes(const std::string& root) {
    std::ifstream groups(root + "/proc/self/cgroup");
    const std::string mountInfo = root + "/proc/self/mountinfo";
    std::uint64_t limit = 0;
    for (std::string line; std::getline(groups, line);) {
        // hierarchy-id:controllers:path; v2 has id 0 and no controllers.
        const std::size_t first = line.find(':');
        const std::size_t second = first == std::string::npos ? first : line.find(':', first + 1);
        if (second == std::string::npos) {
            continue;
        }
        const std::string controllers = line.substr(first + 1, second - first - 1);
        const std::string group = line.substr(second + 1);
        if (controllers.empty() && line.starts_with("0:")) {
            const Mount mount = FindMount(mountInfo, {});
            if (mount.found) {
                limit = SmallerLimit(limit, LimitAlongPath(root, mount, group, "memory.max"));
            }
        } else if (std::ranges::count(Split(controllers, ','), "memory") > 0) {
            const Mount mount = FindMount(mountInfo, "memory");
            if (mount.found) {
                limit = SmallerLimit(limit,
                                     LimitAlongPath(root, mount, group, "memory.limit_in_bytes"));
            }
        }
    }
    return limit;
}

std::uint64_t BudgetWithinLimit(std::uint64_t limit) {
    constexpr std::uint64_t kLeastMargin = std::uint64_t{256} << 20;
    const std::uint64_t margin = std::min(limit / 2, std::max(limit / 8, kLeastMargin));
    return limit - margin;
}

std::uint64_t MemoryBudgetBytes() {
    const std::uint64_t limit = SmallerLimit(PhysicalMemoryBytes(), CgroupMemoryLimitBytes());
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

std::string DescribeMemoryShortage(std::uint64_t needed, std::uint64_t budget) {
    return "needs about " + Amount(needed) + " of memory; the memory budget is " + Amount(budget);
}

std::string DescribeBytes(std::uint64_t bytes) {
    return Amount(bytes);
}
