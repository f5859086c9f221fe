#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The counts a surface file announces before its records (the elements of a
// PLY header, the triangle count of a binary STL), checked before a library
// sizes anything by them: against the bytes that follow and against
// `memoryLimit` (bytes; 0: none) at the least memory a read of that many
// records takes. Empty when they fit or the file announces none; otherwise
// why the file is refused.
std::string CheckAnnouncedCounts(std::string_view bytes, std::string_view extension,
                                 std::uint64_t memoryLimit);

// The least memory a surface read holds per announced point and per
// announced polygon: the library's record and ours.
inline constexpr std::uint64_t kLeastBytesPerSurfacePoint = 64;
inline constexpr std::uint64_t kLeastBytesPerSurfacePolygon = 64;
