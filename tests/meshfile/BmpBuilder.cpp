/*
 * Builds BMP byte streams for tests, in little-endian order whatever the host. BuildBmp appends
 * the optional file header, info header, masks, colour table and pixel bytes in file order, then
 * patches the two file header fields that depend on what followed. It does not check the layout,
 * so a test can describe a malformed file. PackRows is separate and produces pixel bytes that a
 * caller can put into the layout.
 */
#include "BmpBuilder.h"

namespace bmptest {

namespace {

// Keeps the low 16 bits of v and drops the rest, which Put32 relies on for its first half.
void Put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}
void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    Put16(out, v);
    Put16(out, v >> 16);
}
// Overwrites four bytes that must already exist; it does not grow the vector.
void Set32(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        out[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
    }
}

} // namespace

std::vector<std::uint8_t> BuildBmp(const BmpLayout& layout) {
    std::vector<std::uint8_t> out;
    if (layout.fileHeader) {
        out = {'B', 'M'};
        Put32(out, 0); // file size, patched below
        Put32(out, 0); // reserved
        Put32(out, 0); // pixel offset, patched below
    }
    // Header offsets count from here: 14 with a file header, 0 without.
    const std::size_t infoStart = out.size();
    Put32(out, layout.headerSize);
    // The core header has 16-bit sizes and ends after the bit count: 4 + 4 * 2 = 12 bytes.
    const bool core = layout.headerSize == 12;
    if (core) {
        Put16(out, static_cast<std::uint32_t>(layout.width));
        Put16(out, static_cast<std::uint32_t>(layout.height));
        Put16(out, 1);
        Put16(out, layout.bitCount);
    } else {
        Put32(out, static_cast<std::uint32_t>(layout.width));
        // A negative height is stored as its two's complement bits, so -3 becomes 0xFFFFFFFD.
        Put32(out, static_cast<std::uint32_t>(layout.height));
        Put16(out, 1);
        Put16(out, layout.bitCount);
        Put32(out, layout.compression);
        Put32(out, static_cast<std::uint32_t>(layout.pixels.size()));
        Put32(out, 2835); // 72 dpi
        Put32(out, 2835);
        Put32(out, layout.coloursUsed);
        Put32(out, 0);
        // The fields so far take 40 bytes; a longer header is filled up with zeros, which the
        // masks below partly overwrite.
        out.resize(infoStart + layout.headerSize, 0);
        if (layout.headerSize == 40) {
            for (const std::uint32_t mask : layout.masks) {
                Put32(out, mask);
            }
        } else {
            // Masks that would cross the header's end are left out: a 52-byte header holds three
            // (40 + 8 + 4 = 52), and a fourth needs 56.
            for (std::size_t i = 0; i < layout.masks.size() && 40 + 4 * i + 4 <= layout.headerSize;
                 ++i) {
                Set32(out, infoStart + 40 + 4 * i, layout.masks[i]);
            }
        }
    }
    for (const Rgb& colour : layout.palette) {
        out.push_back(colour[2]);
        out.push_back(colour[1]);
        out.push_back(colour[0]);
        if (!core) {
            out.push_back(0);
        }
    }
    // Taken before the pixels are added; with a file header, a 40-byte header and no masks or
    // table it is 14 + 40 = 54.
    const auto pixelStart = static_cast<std::uint32_t>(out.size());
    out.insert(out.end(), layout.pixels.begin(), layout.pixels.end());
    if (layout.fileHeader) {
        Set32(out, 2, static_cast<std::uint32_t>(out.size()));
        // An explicit offset changes only this field, not where the pixels are, so a test can make
        // the two disagree.
        Set32(out, 10, layout.pixelOffset.value_or(pixelStart));
    }
    return out;
}

std::vector<std::uint8_t> PackRows(int width, int rows, int bitCount,
                                   const std::function<std::uint32_t(int, int)>& value) {
    // Rounds the row's bits up to whole 32-bit words: 3 pixels of 24 bits give (72 + 31) / 32 * 4
    // = 12 bytes.
    const std::size_t stride = (static_cast<std::size_t>(width) * bitCount + 31) / 32 * 4;
    std::vector<std::uint8_t> out(stride * static_cast<std::size_t>(rows), 0);
    for (int r = 0; r < rows; ++r) {
        std::uint8_t* row = out.data() + stride * static_cast<std::size_t>(r);
        for (int x = 0; x < width; ++x) {
            // Called once per pixel, in stored order; r is the file row, so any top-down flip is
            // up to the callback.
            const std::uint32_t v = value(x, r);
            const auto ux = static_cast<std::size_t>(x);
            switch (bitCount) {
            case 16:
                row[ux * 2] = static_cast<std::uint8_t>(v);
                row[ux * 2 + 1] = static_cast<std::uint8_t>(v >> 8);
                break;
            case 24:
                row[ux * 3] = static_cast<std::uint8_t>(v);
                row[ux * 3 + 1] = static_cast<std::uint8_t>(v >> 8);
                row[ux * 3 + 2] = static_cast<std::uint8_t>(v >> 16);
                break;
            case 32:
                for (std::size_t i = 0; i < 4; ++i) {
                    row[ux * 4 + i] = static_cast<std::uint8_t>(v >> (8 * i));
                }
                break;
            default: {
                const std::size_t bit = ux * static_cast<std::size_t>(bitCount);
                // The leftmost pixel takes the highest bits: with 4 bits, x = 0 gives shift 4 and
                // x = 1 gives shift 0. The bit count must divide 8, or a pixel would straddle two
                // bytes.
                const auto shift = static_cast<unsigned>(8 - bitCount - static_cast<int>(bit % 8));
                // Pixels sharing a byte are ORed together, which needs the zero-filled buffer and
                // a v that fits in bitCount bits; a larger one would spill into its neighbour.
                row[bit / 8] = static_cast<std::uint8_t>(row[bit / 8] | (v << shift));
            }
            }
        }
    }
    return out;
}

} // namespace bmptest
