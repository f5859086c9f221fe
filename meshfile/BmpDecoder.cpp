/*
 * Decodes a BMP, with or without its file header, into RGB bytes whose first row is the bottom of
 * the picture. DecodeBmp wraps Decode, which parses the header, reads the palette, allocates the
 * image and then fills it from plain rows or an RLE stream. ParseHeader has to come first: the
 * later steps subtract offsets and size buffers without checking again, relying on the limits it
 * enforces. Bad input of any kind and a failed allocation both end in a null result.
 */
#include "BmpDecoder.h"

#include "BmpPalette.h"
#include "BmpRle.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <new>
#include <optional>
#include <span>

namespace {

using Bytes = std::span<const std::uint8_t>;

constexpr std::size_t kFileHeaderSize = 14;
constexpr std::uint32_t kCoreHeaderSize = 12;
constexpr std::uint32_t kInfoHeaderSize = 40;

enum Compression : std::uint32_t {
    kRgb = 0,
    kRle8 = 1,
    kRle4 = 2,
    kBitfields = 3,
    kAlphaBitfields = 6,
};

// Little-endian reads; the caller has checked that the bytes exist.
std::uint16_t U16(Bytes b, std::size_t at) {
    return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}
// Each byte is widened before its shift; as a plain int, a top byte of 128 or more shifted by 24
// would reach the sign bit.
std::uint32_t U32(Bytes b, std::size_t at) {
    return static_cast<std::uint32_t>(b[at]) | (static_cast<std::uint32_t>(b[at + 1]) << 8) |
           (static_cast<std::uint32_t>(b[at + 2]) << 16) |
           (static_cast<std::uint32_t>(b[at + 3]) << 24);
}
std::int32_t I32(Bytes b, std::size_t at) {
    return static_cast<std::int32_t>(U32(b, at));
}

// The fields of any accepted information header, widened so that no later
// arithmetic on them can overflow.
struct Header {
    std::int64_t width = 0;
    std::int64_t height = 0; // rows in the picture, always positive
    bool topDown = false;
    int bitCount = 0;
    std::uint32_t compression = kRgb;
    // This is the file's claim and may exceed what the format can index or the file holds;
    // ReadPalette cuts it down.
    std::int64_t tableEntries = 0;        // colour-table entries stored in the file
    std::size_t entrySize = 4;            // 3 for the core header (RGBTRIPLE)
    std::array<std::uint32_t, 3> masks{}; // red, green, blue for bitfield pixels
    std::size_t tableStart = 0;           // offsets from the start of the buffer
    // Lies between tableStart and the buffer size, both included, so subtractions between the
    // three cannot wrap.
    std::size_t pixelStart = 0;
};

bool ValidFormat(int bitCount, std::uint32_t compression, bool core) {
    switch (compression) {
    case kRgb:
        return bitCount == 1 || bitCount == 2 || bitCount == 4 || bitCount == 8 || bitCount == 16 ||
               bitCount == 24 || bitCount == 32;
    case kRle8:
        return !core && bitCount == 8;
    case kRle4:
        return !core && bitCount == 4;
    case kBitfields:
    case kAlphaBitfields:
        return !core && (bitCount == 16 || bitCount == 32);
    default:
        return false; // JPEG, PNG, OS/2 Huffman and RLE24, CMYK variants
    }
}

// Masks a BI_RGB picture implies: 5-5-5 for 16 bits, 8-8-8 for 32 bits.
std::array<std::uint32_t, 3> DefaultMasks(int bitCount) {
    if (bitCount == 16) {
        return {0x7C00, 0x03E0, 0x001F};
    }
    return {0x00FF0000, 0x0000FF00, 0x000000FF};
}

// Checks run in the order the reads need them: enough bytes for the size field, then for the whole
// header, then for separate masks. Any failure gives nullopt.
std::optional<Header> ParseHeader(Bytes data) {
    Header h;
    std::size_t infoStart = 0;
    std::uint32_t declaredPixelStart = 0; // 0: the pixels follow the colour table
    // Without the two letters the buffer is taken to begin at the information header. The two
    // cannot be confused, as no accepted header size begins with these bytes.
    if (data.size() >= 2 && data[0] == 'B' && data[1] == 'M') {
        if (data.size() < kFileHeaderSize) {
            return std::nullopt;
        }
        declaredPixelStart = U32(data, 10);
        infoStart = kFileHeaderSize;
    }
    if (data.size() - infoStart < 4) {
        return std::nullopt;
    }
    const Bytes info = data.subspan(infoStart);
    const std::uint32_t infoSize = U32(info, 0);
    const bool core = infoSize == kCoreHeaderSize;
    const bool known = core || infoSize == kInfoHeaderSize || infoSize == 52 || infoSize == 56 ||
                       infoSize == 108 || infoSize == 124;
    // This one test covers all the fixed-offset reads below: the core fields end at byte 12, the
    // others within the first 40.
    if (!known || info.size() < infoSize) {
        return std::nullopt;
    }

    std::int64_t rawHeight = 0;
    std::uint32_t coloursUsed = 0;
    if (core) {
        h.width = U16(info, 4);
        rawHeight = U16(info, 6);
        h.bitCount = U16(info, 10);
        h.entrySize = 3;
    } else {
        h.width = I32(info, 4);
        rawHeight = I32(info, 8);
        h.bitCount = U16(info, 14);
        h.compression = U32(info, 16);
        coloursUsed = U32(info, 32);
    }
    h.topDown = rawHeight < 0;
    // The negation is done in 64 bits, so even the lowest 32-bit height, -2147483648, has a
    // positive counterpart for the limits below to judge.
    h.height = rawHeight < 0 ? -rawHeight : rawHeight;
    if (h.width <= 0 || h.height <= 0 || h.width > kBmpMaxSide || h.height > kBmpMaxSide ||
        h.width * h.height > kBmpMaxPixels) {
        return std::nullopt;
    }
    if (!ValidFormat(h.bitCount, h.compression, core)) {
        return std::nullopt;
    }

    std::size_t tableStart = infoStart + infoSize;
    if (h.compression == kBitfields || h.compression == kAlphaBitfields) {
        if (infoSize == kInfoHeaderSize) {
            // The masks follow a 40-byte header; later headers hold them inside.
            const std::size_t maskBytes = h.compression == kAlphaBitfields ? 16 : 12;
            // The 16-byte form has a fourth mask, which is skipped but never read, as the output
            // has no alpha.
            if (data.size() - tableStart < maskBytes) {
                return std::nullopt;
            }
            tableStart += maskBytes;
        }
        // One offset serves both layouts: 40 bytes in is just past a 40-byte header and inside a
        // longer one. The shortest of those, 52 bytes, holds exactly the three masks.
        const std::size_t maskStart = infoStart + kInfoHeaderSize;
        for (std::size_t c = 0; c < 3; ++c) {
            h.masks[c] = U32(data, maskStart + 4 * c);
        }
    } else {
        h.masks = DefaultMasks(h.bitCount);
    }
    // A 16-bit pixel has no higher bits, so mask bits up there would only inflate the channel's
    // maximum. Mask 0xFFFF001F becomes 0x1F with maximum 31; uncut, even a full channel would
    // scale to 0.
    if (h.bitCount == 16) {
        for (auto& mask : h.masks) {
            mask &= 0xFFFF;
        }
    }

    // An 8-bit picture has a full table of 256 entries; above 8 bits there is none by default. A
    // nonzero count in the file is still honoured there, because it moves the pixels that follow.
    const std::int64_t fullTable = h.bitCount <= 8 ? std::int64_t{1} << h.bitCount : 0;
    h.tableEntries = (core || coloursUsed == 0) ? fullTable : std::int64_t{coloursUsed};
    h.tableStart = tableStart;

    // 64-bit sums: entries * 4 plus an offset cannot overflow.
    const auto packedStart = static_cast<std::uint64_t>(tableStart) +
                             static_cast<std::uint64_t>(h.tableEntries) * h.entrySize;
    // For an 8-bit picture with a file header, a 40-byte header and a full table, packedStart is
    // 14 + 40 + 256 * 4 = 1078. A declared offset takes precedence and may leave a gap or cut the
    // table short.
    const std::uint64_t pixelStart =
        declaredPixelStart != 0 ? std::uint64_t{declaredPixelStart} : packedStart;
    if (pixelStart < tableStart || pixelStart > data.size()) {
        return std::nullopt;
    }
    h.pixelStart = static_cast<std::size_t>(pixelStart);
    return h;
}

// The colour table, cut to what the format can index and to the bytes that lie
// before the pixels.
BmpPalette ReadPalette(Bytes data, const Header& h) {
    BmpPalette palette;
    if (h.bitCount > 8) {
        return palette;
    }
    const std::int64_t indexable = std::int64_t{1} << h.bitCount;
    // With 64 bytes before the pixels and 4-byte entries, 16 colours are present, even if the
    // header claims 256. Bounding count this way keeps the reads below inside the buffer.
    const auto present = static_cast<std::int64_t>((h.pixelStart - h.tableStart) / h.entrySize);
    palette.count = static_cast<int>(std::min({h.tableEntries, indexable, present}));
    for (int i = 0; i < palette.count; ++i) {
        const std::size_t at = h.tableStart + static_cast<std::size_t>(i) * h.entrySize;
        // Entries are stored blue, green, red; a fourth byte, if there is one, is ignored.
        palette.colours[static_cast<std::size_t>(i)] = {data[at + 2], data[at + 1], data[at]};
    }
    return palette;
}

// One colour channel of a bitfield pixel, scaled to 0..255.
class Channel {
public:
    // m_max uses m_shift, so m_shift must stay declared before it. Mask 0x7C00 gives shift 10 and
    // maximum 31. An empty mask is handled apart because its 32 trailing zeros would make an
    // invalid shift.
    explicit Channel(std::uint32_t mask)
        : m_mask(mask), m_shift(mask == 0 ? 0 : std::countr_zero(mask)),
          m_max(mask == 0 ? 0 : mask >> m_shift) {}
    std::uint8_t operator()(std::uint32_t pixel) const {
        if (m_max == 0) {
            return 0;
        }
        const std::uint64_t value = (pixel & m_mask) >> m_shift;
        // Adding half the maximum rounds to nearest: 16 of 31 gives (4080 + 15) / 31 = 132, and 31
        // gives 255. The 64-bit type leaves room for a mask covering all 32 bits.
        return static_cast<std::uint8_t>((value * 255 + m_max / 2) / m_max);
    }

private:
    std::uint32_t m_mask;
    int m_shift;
    std::uint64_t m_max; // the channel's largest value; masks with gaps still stay in range
};

// Uncompressed rows: each padded to a multiple of 4 bytes; the last row's
// padding may be missing.
bool DecodeRows(Bytes data, const Header& h, const BmpPalette& palette, RgbImage& image) {
    const auto rowBits =
        static_cast<std::uint64_t>(h.width) * static_cast<std::uint64_t>(h.bitCount);
    // Three 24-bit pixels take 72 bits, so the stride is 12 bytes, while the last row needs only
    // 9. Two such rows therefore need 21 bytes.
    const std::uint64_t stride = (rowBits + 31) / 32 * 4;
    const std::uint64_t needed =
        stride * static_cast<std::uint64_t>(h.height - 1) + (rowBits + 7) / 8;
    if (data.size() - h.pixelStart < needed) {
        return false;
    }
    const Channel red(h.masks[0]);
    const Channel green(h.masks[1]);
    const Channel blue(h.masks[2]);
    const int bits = h.bitCount;
    // The min keeps the shift valid for 32-bit pixels, which do not use the mask.
    const unsigned indexMask = (1u << std::min(bits, 8)) - 1;

    for (std::int64_t r = 0; r < h.height; ++r) {
        const Bytes src = data.subspan(h.pixelStart + static_cast<std::size_t>(r * stride));
        // Files normally store the bottom row first, matching the image; top-down files are
        // flipped here.
        const std::int64_t row = h.topDown ? h.height - 1 - r : r;
        std::uint8_t* out = image.pixels.get() + row * h.width * 3;
        for (std::int64_t x = 0; x < h.width; ++x, out += 3) {
            const auto ux = static_cast<std::size_t>(x);
            if (bits <= 8) {
                const std::size_t bit = ux * static_cast<std::size_t>(bits);
                // The leftmost pixel sits in the highest bits: at 4 bits, pixel 0 is shifted by 4
                // and pixel 1 by 0.
                const unsigned shift = 8 - static_cast<unsigned>(bits) - bit % 8;
                const unsigned index = (src[bit / 8] >> shift) & indexMask;
                // An index without a colour rejects the whole picture; Decode then drops the
                // partly filled image.
                if (index >= static_cast<unsigned>(palette.count)) {
                    return false;
                }
                std::copy_n(palette.colours[index].begin(), 3, out);
            } else if (bits == 24) {
                out[0] = src[ux * 3 + 2];
                out[1] = src[ux * 3 + 1];
                out[2] = src[ux * 3];
            } else {
                const std::uint32_t pixel = bits == 16 ? U16(src, ux * 2) : U32(src, ux * 4);
                out[0] = red(pixel);
                out[1] = green(pixel);
                out[2] = blue(pixel);
            }
        }
    }
    return true;
}

std::unique_ptr<RgbImage> Decode(Bytes data) {
    const std::optional<Header> header = ParseHeader(data);
    if (!header) {
        return nullptr;
    }
    const Header& h = *header;
    const BmpPalette palette = ReadPalette(data, h);

    auto image = std::make_unique<RgbImage>();
    image->width = static_cast<std::int32_t>(h.width);
    image->height = static_cast<std::int32_t>(h.height);
    // Value-initialised: black wherever an RLE stream sets no pixel.
    image->pixels =
        std::make_unique<std::uint8_t[]>(static_cast<std::size_t>(h.width * h.height * 3));

    bool ok = false;
    if (h.compression == kRle8 || h.compression == kRle4) {
        // The RLE decoder gets everything from the pixel start to the end of the buffer, since the
        // length of the stream is not known beforehand.
        ok = DecodeBmpRle(data.subspan(h.pixelStart), h.compression == kRle8 ? 8 : 4, palette,
                          h.topDown, *image);
    } else {
        ok = DecodeRows(data, h, palette, *image);
    }
    return ok ? std::move(image) : nullptr;
}

} // namespace

std::unique_ptr<RgbImage> DecodeBmp(const std::uint8_t* data, std::size_t size) {
    if (data == nullptr) {
        return nullptr;
    }
    // Dimensions within the limits can still ask for more memory than there is; that is reported
    // as null, like a malformed file, instead of reaching the caller as an exception.
    try {
        return Decode(Bytes(data, size));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
