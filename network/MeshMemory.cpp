#include "MeshMemory.h"

#include "Node.h"
#include "Spring.h"
#include "step/Topology.h"
#include "storage/MeshStorage.h"

#include <limits>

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
