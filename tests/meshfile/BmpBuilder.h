#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

// Writes BMP files byte by byte, the way the decoder tests need them: any
// header size, optional file header, colour table, masks and raw pixel bytes.
namespace bmptest {

using Rgb = std::array<std::uint8_t, 3>;

struct BmpLayout {
    std::uint32_t headerSize = 40; // 12 (core), 40, 52, 56, 108, 124
    bool fileHeader = true;        // the 14-byte "BM" header
    std::int32_t width = 1;
    std::int32_t height = 1; // negative: top-down rows
    std::uint16_t bitCount = 24;
    std::uint32_t compression = 0;
    std::uint32_t coloursUsed = 0;
    std::vector<Rgb> palette; // stored B, G, R (and a zero byte unless core)
    // Written after a 40-byte header, inside larger ones; ignored for the core header.
    std::vector<std::uint32_t> masks;
    std::vector<std::uint8_t> pixels;         // uncompressed rows or an RLE stream, as stored
    std::optional<std::uint32_t> pixelOffset; // bfOffBits; default: just after the table
};

std::vector<std::uint8_t> BuildBmp(const BmpLayout& layout);

// Packs `rows` rows of `width` values as stored: indices MSB first for up to
// 8 bits, 16/32-bit little-endian words, 24-bit 0xRRGGBB as B, G, R; each row
// padded to 4 bytes. value(x, fileRow) gives the stored value.
std::vector<std::uint8_t> PackRows(int width, int rows, int bitCount,
                                   const std::function<std::uint32_t(int, int)>& value);

} // namespace bmptest
