#include "MeshMemory.h"

#include "Node.h"
#include "Spring.h"
#include "storage/MeshStorage.h"

#include <cstdio>
#include <limits>
#include <unistd.h>

namespace {

constexpr std::uint64_t kSaturated = std::numeric_limits<std::uint64_t>::max();

// What the allocator takes for one block: its size plus a header, rounded up
// to its alignment (glibc malloc: 8 bytes of header, 16-byte chunks).
constexpr std::uint64_t HeapBlock(std::uint64_t bytes) {
    return (bytes + 8 + 15) / 16 * 16;
}

// The time step's tables per node: the start of its spring entries and its
// flags in each cached pass plan.
constexpr std::uint64_t kStepTablesPerNode = sizeof(std::int32_t) + 2 * 8;
// A node in the mesh's array, with the two heap blocks of its spring lists and
// its state in the mesh's flat storage.
constexpr std::uint64_t kBytesPerNode =
    sizeof(CNode) + 2 * HeapBlock(0) + MeshStorage::kBytesPerNode + kStepTablesPerNode;
// The step's tables per spring: two entries (record and sign), both ends, its
// place in the sweep order, and the scratch of building them.
constexpr std::uint64_t kStepTablesPerSpring = 2 * (sizeof(std::int32_t) + sizeof(float)) +
                                               2 * sizeof(std::int32_t) + sizeof(std::int32_t) +
                                               2 * sizeof(std::int32_t) + 1;
// A spring is its own heap block with a record in the mesh's storage, listed
// at both ends in two vectors each (pointer and sign); a growing vector holds
// up to twice its entries.
constexpr std::uint64_t kBytesPerSpring = HeapBlock(sizeof(CSpring)) + sizeof(SpringSlot) +
                                          2 * 2 * (sizeof(CSpring*) + sizeof(float)) +
                                          kStepTablesPerSpring;

// a * b + c, or kSaturated past the range.
std::uint64_t MultiplyAdd(std::uint64_t a, std::uint64_t b, std::uint64_t c) {
    if (b != 0 && a > (kSaturated - c) / b) {
        return kSaturated;
    }
    return a * b + c;
}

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

std::string DescribeMemoryShortage(std::uint64_t needed, std::uint64_t physical) {
    return "needs about " + Amount(needed) + " of memory; this machine has " + Amount(physical) +
           " of physical memory";
}
