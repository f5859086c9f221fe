#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Shared checks of the volume-mesh readers. A count read from a file is
// believed only as far as the bytes left could hold that many records, so a
// hostile count never sizes an allocation.

// Largest count of points or cells: indices are 32-bit in the mesh.
inline constexpr std::int64_t kMaxRecords = 0x7FFFFFFF;

// True when `count` records of at least `bytesEach` bytes fit in `remaining`.
inline bool CountFits(std::int64_t count, std::size_t bytesEach, std::size_t remaining) {
    return count >= 0 && count <= kMaxRecords &&
           static_cast<std::uint64_t>(count) <= remaining / (bytesEach == 0 ? 1 : bytesEach);
}

// "says 1000000 points, but the file has room for at most 12".
std::string CountTooLarge(const char* what, std::int64_t count);

// What one import may take in bytes: `limit`, or the memory budget when 0.
std::uint64_t ImportBudget(std::uint64_t limit);

// The bytes an import holds at its peak per point and per tetrahedron: the
// read mesh, a reader's node tags, and the body builder's working copies
// (node indices, corners, springs to merge, faces to match).
inline constexpr std::uint64_t kImportBytesPerPoint = 112;
inline constexpr std::uint64_t kImportBytesPerTetrahedron = 280;
inline std::uint64_t ImportBytes(std::uint64_t points, std::uint64_t tetrahedra) {
    return points * kImportBytesPerPoint + tetrahedra * kImportBytesPerTetrahedron;
}

// "the file's 4 points and 50000000 tetrahedra need about 13.0 GiB of
// memory; the memory budget is 1.0 GiB".
std::string ImportTooLarge(std::uint64_t points, std::uint64_t tetrahedra, std::uint64_t needed,
                           std::uint64_t budget);
