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
