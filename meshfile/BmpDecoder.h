#pragma once

#include "network/RgbImage.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

// Largest picture the decoder accepts: each side at most kBmpMaxSide pixels and
// at most kBmpMaxPixels in all (192 MiB of RGB output), so a hostile header
// cannot make it allocate gigabytes.
inline constexpr std::int64_t kBmpMaxSide = 16384;
inline constexpr std::int64_t kBmpMaxPixels = std::int64_t{64} * 1024 * 1024;
// Largest file LoadRgbImage reads: a 32-bit picture of kBmpMaxPixels plus
// headers, colour table and colour profile.
inline constexpr std::size_t kBmpMaxFileBytes =
    static_cast<std::size_t>(kBmpMaxPixels) * 4 + std::size_t{1024} * 1024;

// Decodes a Windows BMP held in memory (with or without the 14-byte "BM" file
// header) into bottom-up RGB rows. Null for anything it cannot decode safely.
//
// Accepted: information headers of 12 (OS/2 core), 40, 52, 56, 108 (V4) and
// 124 (V5) bytes; 1-, 2-, 4- and 8-bit colour tables, 16-, 24- and 32-bit
// pixels (BI_RGB, BI_BITFIELDS, BI_ALPHABITFIELDS; alpha is dropped), RLE8 and
// RLE4; bottom-up rows and top-down rows (negative height).
// Rejected (null): truncated data, sizes beyond the limits above, a colour
// index past the colour table, RLE runs or deltas past the row or the picture,
// JPEG/PNG payloads and unknown header sizes or compressions.
// Pixels an RLE image leaves unset (end-of-line, end-of-bitmap, delta) are black.
std::unique_ptr<RgbImage> DecodeBmp(const std::uint8_t* data, std::size_t size);

// Reads and decodes a BMP file; the name is used unchanged (relative to the
// working directory). A file that cannot be opened is reported through
// ReportMessage ("Error", "Failed to open DIB file %s."); a file that cannot be
// decoded or is larger than kBmpMaxFileBytes is reported as
// "Failed to decode DIB file %s.". Any failure gives null.
std::unique_ptr<RgbImage> LoadRgbImage(const std::string& fileName);
