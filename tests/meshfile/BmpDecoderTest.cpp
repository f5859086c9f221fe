#include "meshfile/BmpDecoder.h"

#include "BmpBuilder.h"

#include <bit>
#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using bmptest::BmpLayout;
using bmptest::BuildBmp;
using bmptest::PackRows;
using bmptest::Rgb;

constexpr std::uint32_t kRgb = 0;
constexpr std::uint32_t kRle8 = 1;
constexpr std::uint32_t kRle4 = 2;
constexpr std::uint32_t kBitfields = 3;
constexpr std::uint32_t kAlphaBitfields = 6;

std::unique_ptr<RgbImage> Decode(const std::vector<std::uint8_t>& bytes) {
    // An exactly sized copy, so that a sanitizer sees any read past the end.
    // NOLINTNEXTLINE(performance-unnecessary-copy-initialization)
    const std::vector<std::uint8_t> exact(bytes);
    return DecodeBmp(exact.data(), exact.size());
}

std::vector<std::uint8_t> PixelsOf(const RgbImage& image) {
    const auto n =
        static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 3;
    return {image.pixels.get(), image.pixels.get() + n};
}

// A colour table whose entries differ in every channel.
std::vector<Rgb> MakePalette(int count) {
    std::vector<Rgb> palette;
    palette.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        palette.push_back({static_cast<std::uint8_t>(17 * i + 3),
                           static_cast<std::uint8_t>(255 - 29 * i),
                           static_cast<std::uint8_t>(101 * i)});
    }
    return palette;
}

// ---------------------------------------------------------------------------
// Uncompressed variants: every one encodes a deterministic picture and must
// come back as exactly that picture in bottom-up RGB rows.

struct Variant {
    const char* name;
    std::uint32_t headerSize;
    bool fileHeader;
    std::uint16_t bitCount;
    std::uint32_t compression;
    std::int32_t width;
    std::int32_t height;              // negative: top-down
    std::vector<std::uint32_t> masks; // stored masks (bitfields) or the implied ones
    int paletteSize = 0;              // 0: full table for palette formats
    bool storeMasks = false;
};

std::vector<std::uint32_t> ImpliedMasks(std::uint16_t bitCount) {
    if (bitCount == 16) {
        return {0x7C00, 0x03E0, 0x001F};
    }
    return {0xFF0000, 0x00FF00, 0x0000FF};
}

const Variant kVariants[] = {
    // 3 pixels wide: stored rows of 9 bytes padded to 12, output rows 9 bytes apart.
    {"Info24ThreeWide", 40, true, 24, kRgb, 3, 2, ImpliedMasks(24)},
    {"PackedInfo24", 40, false, 24, kRgb, 5, 3, ImpliedMasks(24)},
    {"Core24", 12, true, 24, kRgb, 5, 3, ImpliedMasks(24)},
    {"PackedCore8", 12, false, 8, kRgb, 6, 3, {}},
    {"Core1", 12, true, 1, kRgb, 11, 2, {}},
    {"Info1OddWidth", 40, true, 1, kRgb, 13, 3, {}},
    {"Info2", 40, true, 2, kRgb, 7, 2, {}},
    {"Info4", 40, true, 4, kRgb, 7, 3, {}},
    {"Info8", 40, true, 8, kRgb, 5, 3, {}},
    {"Info8ShortTable", 40, false, 8, kRgb, 5, 3, {}, 16},
    {"Info8TopDown", 40, true, 8, kRgb, 5, -3, {}},
    {"Info16Default555", 40, true, 16, kRgb, 3, 3, ImpliedMasks(16)},
    {"Info16Bitfields565", 40, true, 16, kBitfields, 5, 2, {0xF800, 0x07E0, 0x001F}, 0, true},
    {"PackedInfo16Bitfields565",
     40,
     false,
     16,
     kBitfields,
     5,
     2,
     {0xF800, 0x07E0, 0x001F},
     0,
     true},
    {"V3Header16Bitfields444", 56, true, 16, kBitfields, 3, 3, {0x0F00, 0x00F0, 0x000F}, 0, true},
    {"Info32", 40, true, 32, kRgb, 3, 2, ImpliedMasks(32)},
    // Masks in BGR order: only honouring the stored masks gives the right colours.
    {"Info32BitfieldsSwapped",
     40,
     true,
     32,
     kBitfields,
     3,
     2,
     {0x0000FF, 0x00FF00, 0xFF0000},
     0,
     true},
    {"Info32AlphaBitfields",
     40,
     true,
     32,
     kAlphaBitfields,
     3,
     2,
     {0xFF000000, 0x00FF0000, 0x0000FF00, 0x000000FF},
     0,
     true},
    {"V4Bitfields32",
     108,
     true,
     32,
     kBitfields,
     5,
     3,
     {0xFF000000, 0x0000FF00, 0x00FF0000},
     0,
     true},
    {"V4Rgb32IgnoresMasks", 108, true, 32, kRgb, 3, 2, ImpliedMasks(32)},
    {"V5Info24TopDown", 124, true, 24, kRgb, 3, -3, ImpliedMasks(24)},
    {"PackedV5Bitfields16TopDown",
     124,
     false,
     16,
     kBitfields,
     3,
     -2,
     {0xF800, 0x07E0, 0x001F},
     0,
     true},
};

// Channel level of pixel (x, y) for a channel of `max` levels, varied per channel.
std::uint32_t Level(int x, int y, int channel, std::uint32_t max) {
    return static_cast<std::uint32_t>(x * 7 + y * 13 + channel * 5 + x * y * 3) % (max + 1);
}

struct Encoded {
    BmpLayout layout;
    std::vector<std::uint8_t> expected; // bottom-up RGB
};

Encoded Encode(const Variant& v) {
    Encoded e;
    BmpLayout& l = e.layout;
    l.headerSize = v.headerSize;
    l.fileHeader = v.fileHeader;
    l.width = v.width;
    l.height = v.height;
    l.bitCount = v.bitCount;
    l.compression = v.compression;
    if (v.storeMasks) {
        l.masks = v.masks;
    } else if (v.headerSize >= 52) {
        l.masks = {0x1, 0x2, 0x4}; // nonsense that BI_RGB must ignore
    }
    const int rows = v.height < 0 ? -v.height : v.height;
    e.expected.resize(static_cast<std::size_t>(v.width) * static_cast<std::size_t>(rows) * 3);
    const auto bottomUp = [&](int fileRow) { return v.height < 0 ? rows - 1 - fileRow : fileRow; };

    if (v.bitCount <= 8) {
        const int count = v.paletteSize != 0 ? v.paletteSize : 1 << v.bitCount;
        l.palette = MakePalette(count);
        l.coloursUsed = v.paletteSize != 0 ? static_cast<std::uint32_t>(v.paletteSize) : 0;
        l.pixels = PackRows(v.width, rows, v.bitCount, [&](int x, int r) {
            const int y = bottomUp(r);
            const auto index = static_cast<std::uint32_t>((x * 3 + y * 5) % count);
            const Rgb& colour = l.palette[index];
            std::copy(colour.begin(), colour.end(),
                      e.expected.begin() + std::ptrdiff_t{y * v.width + x} * 3);
            return index;
        });
        return e;
    }
    l.pixels = PackRows(v.width, rows, v.bitCount, [&](int x, int r) {
        const int y = bottomUp(r);
        std::uint32_t stored = 0;
        for (int c = 0; c < 3; ++c) {
            const std::uint32_t mask = v.masks[static_cast<std::size_t>(c)];
            const int shift = std::countr_zero(mask);
            const std::uint32_t max = mask >> shift;
            const std::uint32_t level = Level(x, y, c, max);
            stored |= level << shift;
            e.expected[static_cast<std::size_t>(y * v.width + x) * 3 +
                       static_cast<std::size_t>(c)] =
                static_cast<std::uint8_t>((level * 255 + max / 2) / max);
        }
        // Alpha and unused bits carry junk that must not show.
        const std::uint32_t used = v.bitCount == 16 ? 0xFFFF : 0xFFFFFFFF;
        return stored | (0xA5A5A5A5 & used & ~(v.masks[0] | v.masks[1] | v.masks[2]));
    });
    return e;
}

void PrintTo(const Variant& v, std::ostream* os) {
    *os << v.name;
}

class BmpVariant : public ::testing::TestWithParam<Variant> {};

TEST_P(BmpVariant, DecodesToBottomUpRgb) {
    const Encoded e = Encode(GetParam());
    const auto image = Decode(BuildBmp(e.layout));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->width, GetParam().width);
    EXPECT_EQ(image->height, std::abs(GetParam().height));
    EXPECT_EQ(PixelsOf(*image), e.expected);
}

INSTANTIATE_TEST_SUITE_P(Formats, BmpVariant, ::testing::ValuesIn(kVariants),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BmpDecoder, ThreePixelWideRowsAreNineBytesApart) {
    BmpLayout l;
    l.width = 3;
    l.height = 2;
    // Bottom row: red, green, blue; top row: white, black, grey. Stored B, G, R + 3 pad bytes.
    l.pixels = {0,   0,   255, 0, 255, 0, 255, 0,   0,   0xEE, 0xEE, 0xEE,
                255, 255, 255, 0, 0,   0, 128, 128, 128, 0xEE, 0xEE, 0xEE};
    const auto image = Decode(BuildBmp(l));
    ASSERT_NE(image, nullptr);
    const std::vector<std::uint8_t> expected = {255, 0,   0,   0, 255, 0, 0,   0,   255,
                                                255, 255, 255, 0, 0,   0, 128, 128, 128};
    EXPECT_EQ(PixelsOf(*image), expected);
}

TEST(BmpDecoder, HonoursPixelOffsetOfFileHeader) {
    BmpLayout l;
    l.width = 1;
    l.height = 1;
    l.pixels = {0xDE, 0xAD, 0, 0, 10, 20, 30, 0}; // a 4-byte gap, then B, G, R
    l.pixelOffset = 14 + 40 + 4;
    const auto image = Decode(BuildBmp(l));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(PixelsOf(*image), (std::vector<std::uint8_t>{30, 20, 10}));
}

TEST(BmpDecoder, AcceptsSideLimitAndMissingPaddingOfLastRow) {
    BmpLayout l;
    l.width = static_cast<std::int32_t>(kBmpMaxSide);
    l.height = 1;
    l.bitCount = 8;
    l.palette = MakePalette(1);
    l.coloursUsed = 1;
    l.pixels.assign(static_cast<std::size_t>(kBmpMaxSide), 0);
    EXPECT_NE(Decode(BuildBmp(l)), nullptr);

    l.width = 3;
    l.pixels = {0, 0, 0}; // the row's fourth, padding byte is missing
    EXPECT_NE(Decode(BuildBmp(l)), nullptr);
}

// ---------------------------------------------------------------------------
// RLE streams.

BmpLayout RleLayout(std::uint32_t compression, int width, int height,
                    std::vector<std::uint8_t> stream) {
    BmpLayout l;
    l.width = width;
    l.height = height;
    l.compression = compression;
    l.bitCount = compression == kRle8 ? 8 : 4;
    l.palette = MakePalette(compression == kRle8 ? 8 : 16);
    l.coloursUsed = static_cast<std::uint32_t>(l.palette.size());
    l.pixels = std::move(stream);
    return l;
}

// Expected picture from rows of palette indices, bottom-up; -1 is an unset (black) pixel.
std::vector<std::uint8_t> Picture(const std::vector<std::vector<int>>& rows) {
    const auto palette = MakePalette(16);
    std::vector<std::uint8_t> out;
    for (const auto& row : rows) {
        for (const int index : row) {
            const Rgb colour = index < 0 ? Rgb{0, 0, 0} : palette[static_cast<std::size_t>(index)];
            out.insert(out.end(), colour.begin(), colour.end());
        }
    }
    return out;
}

struct RleCase {
    const char* name;
    std::uint32_t compression;
    int width;
    int height; // negative: top-down
    std::vector<std::uint8_t> stream;
    std::vector<std::vector<int>> expected; // bottom-up rows; empty: must be rejected
};

const RleCase kRleCases[] = {
    // Encoded run, end of line, absolute run of odd length (one pad byte), end of bitmap.
    {"Rle8RunsAndAbsolute",
     kRle8,
     4,
     2,
     {3, 5, 0, 0, 0, 3, 1, 2, 7, 0xFF, 0, 1},
     {{5, 5, 5, -1}, {1, 2, 7, -1}}},
    // Delta (2 right, 1 up) skips pixels, which stay black; end of bitmap leaves the rest black.
    {"Rle8DeltaAndEarlyEnd",
     kRle8,
     4,
     3,
     {1, 4, 0, 2, 2, 1, 1, 6, 0, 1},
     {{4, -1, -1, -1}, {-1, -1, -1, 6}, {-1, -1, -1, -1}}},
    // Rows of a top-down stream fill the picture from its top.
    {"Rle8TopDown", kRle8, 2, -2, {2, 1, 0, 0, 2, 3, 0, 1}, {{3, 3}, {1, 1}}},
    // Stream ends after the last end of line without end of bitmap: complete.
    {"Rle8NoEndMarkerAfterLastRow", kRle8, 1, 2, {1, 2, 0, 0, 1, 3, 0, 0}, {{2}, {3}}},
    // Encoded run of 5 alternates the nibbles; absolute run of 3 nibbles in 2 bytes (no pad).
    {"Rle4RunsAndAbsolute",
     kRle4,
     5,
     2,
     {5, 0x9A, 0, 0, 0, 3, 0x12, 0x30, 0, 1},
     {{9, 10, 9, 10, 9}, {1, 2, 3, -1, -1}}},
    // Absolute run of 5 nibbles takes 3 bytes plus one pad byte.
    {"Rle4AbsolutePadded",
     kRle4,
     6,
     1,
     {0, 5, 0x45, 0x67, 0x80, 0x00, 1, 0xFF, 0, 1},
     {{4, 5, 6, 7, 8, 15}}},
    {"Rle4Delta", kRle4, 3, 2, {0, 2, 1, 1, 2, 0x12, 0, 1}, {{-1, -1, -1}, {-1, 1, 2}}},
    // Runs into the row padding, as encoders write the padded scanline: the
    // pixels past the width are dropped (not checked against the palette),
    // the rest of the row and of the picture is kept.
    {"Rle8PaddedScanlines", kRle8, 3, 2, {4, 5, 0, 0, 4, 6, 0, 0, 0, 1}, {{5, 5, 5}, {6, 6, 6}}},
    {"Rle8RunPastRow", kRle8, 4, 2, {5, 1, 0, 1}, {{1, 1, 1, 1}, {-1, -1, -1, -1}}},
    {"Rle8AbsolutePastRow", kRle8, 2, 1, {0, 3, 1, 1, 9, 0, 0, 1}, {{1, 1}}},
    {"Rle8RunsDoNotWrap", kRle8, 4, 2, {3, 1, 3, 2, 0, 1}, {{1, 1, 1, 2}, {-1, -1, -1, -1}}},
    {"Rle8DroppedPixelsThenEndOfLine",
     kRle8,
     2,
     2,
     {3, 1, 0, 4, 2, 2, 2, 2, 0, 0, 1, 3, 0, 1},
     {{1, 1}, {3, -1}}},
    {"Rle4RunPastRow", kRle4, 3, 1, {4, 0x12, 0, 1}, {{1, 2, 1}}},
    {"Rle4AbsolutePastRow", kRle4, 2, 1, {0, 3, 0x12, 0x30, 0, 1}, {{1, 2}}},
    // Hostile streams.
    {"Rle8DeltaPastRow", kRle8, 4, 2, {0, 2, 5, 0, 0, 1}, {}},
    {"Rle8DeltaPastTop", kRle8, 4, 2, {0, 2, 0, 3, 0, 1}, {}},
    {"Rle8WriteAboveTop", kRle8, 1, 1, {1, 1, 0, 0, 1, 1, 0, 1}, {}},
    {"Rle8EndOfLinePastTop", kRle8, 1, 1, {0, 0, 0, 0, 0, 1}, {}},
    {"Rle8IndexPastPalette", kRle8, 2, 1, {1, 8, 0, 1}, {}},
    {"Rle8AbsoluteIndexPastPalette", kRle8, 3, 1, {0, 3, 1, 9, 2, 0, 0, 1}, {}},
    {"Rle8TruncatedAbsolute", kRle8, 4, 1, {0, 4, 1, 2}, {}},
    {"Rle8TruncatedDelta", kRle8, 4, 2, {0, 2, 1}, {}},
    {"Rle8EndsWithRowsMissing", kRle8, 2, 2, {2, 1, 0, 0}, {}},
    {"Rle8DeltaAfterDroppedPixels", kRle8, 2, 2, {3, 1, 0, 2, 1, 0, 0, 1}, {}},
};

void PrintTo(const RleCase& c, std::ostream* os) {
    *os << c.name;
}

class BmpRle : public ::testing::TestWithParam<RleCase> {};

TEST_P(BmpRle, DecodesOrRejects) {
    const RleCase& c = GetParam();
    const auto image = Decode(BuildBmp(RleLayout(c.compression, c.width, c.height, c.stream)));
    if (c.expected.empty()) {
        EXPECT_EQ(image, nullptr);
        return;
    }
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->height, std::abs(c.height));
    EXPECT_EQ(PixelsOf(*image), Picture(c.expected));
}

INSTANTIATE_TEST_SUITE_P(Streams, BmpRle, ::testing::ValuesIn(kRleCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// Hostile and unsupported headers: all rejected without touching memory
// outside the buffer.

BmpLayout Small24() {
    BmpLayout l;
    l.width = 2;
    l.height = 2;
    l.pixels.assign(16, 0x40);
    return l;
}

struct BadCase {
    const char* name;
    std::function<void(BmpLayout&)> change;
};

const BadCase kBadHeaders[] = {
    {"ZeroWidth", [](BmpLayout& l) { l.width = 0; }},
    {"NegativeWidth", [](BmpLayout& l) { l.width = -2; }},
    {"ZeroHeight", [](BmpLayout& l) { l.height = 0; }},
    {"MostNegativeHeight", [](BmpLayout& l) { l.height = INT32_MIN; }},
    // width * height * 3 overflows 32 bits (and the stride product 64-bit-wise stays sane).
    {"OverflowingSize", [](BmpLayout& l) { l.width = l.height = INT32_MAX; }},
    {"SideTooLong", [](BmpLayout& l) { l.width = static_cast<std::int32_t>(kBmpMaxSide + 1); }},
    // Both sides allowed, the product is not; an RLE stream of one end marker
    // would otherwise make it allocate the whole picture.
    {"TooManyPixels",
     [](BmpLayout& l) {
         l = RleLayout(kRle8, static_cast<std::int32_t>(kBmpMaxSide),
                       static_cast<std::int32_t>(kBmpMaxPixels / kBmpMaxSide + 1), {0, 1});
     }},
    {"UnknownHeaderSize", [](BmpLayout& l) { l.headerSize = 64; }},
    {"OddHeaderSize", [](BmpLayout& l) { l.headerSize = 41; }},
    {"ZeroBitCount", [](BmpLayout& l) { l.bitCount = 0; }},
    {"BitCount3", [](BmpLayout& l) { l.bitCount = 3; }},
    {"Jpeg", [](BmpLayout& l) { l.compression = 4; }},
    {"Png", [](BmpLayout& l) { l.compression = 5; }},
    {"Rle8With4Bits", [](BmpLayout& l) { l.compression = kRle8, l.bitCount = 4; }},
    {"BitfieldsWith24Bits", [](BmpLayout& l) { l.compression = kBitfields; }},
    {"MasksMissing",
     [](BmpLayout& l) {
         l.fileHeader = false;
         l.bitCount = 32;
         l.compression = kBitfields;
         l.pixels = {0xFF, 0xFF}; // stand where the 12 mask bytes should be
         l.width = l.height = 1;
     }},
    {"PixelOffsetPastEnd", [](BmpLayout& l) { l.pixelOffset = 1000; }},
    {"PixelOffsetInsideHeader", [](BmpLayout& l) { l.pixelOffset = 20; }},
    {"HugeColoursUsed",
     [](BmpLayout& l) {
         l.fileHeader = false;
         l.coloursUsed = 0xFFFFFFFF;
     }},
    {"IndexPastShortTable",
     [](BmpLayout& l) {
         l.bitCount = 8;
         l.palette = MakePalette(4);
         l.coloursUsed = 4;
         l.pixels = {0, 4, 0, 0, 3, 2, 0, 0}; // index 4 in a table of 4
     }},
    // The table reaches past the pixel offset: only the entries before it count.
    {"TableCutByPixelOffset",
     [](BmpLayout& l) {
         l.bitCount = 1;
         l.width = l.height = 1;
         l.palette = {{0, 0, 0}, {0, 0, 0x80}}; // entry 1 is stored 0x80, 0, 0, 0
         l.pixels = {0x80, 0, 0, 0};
         l.pixelOffset = 14 + 40 + 4;
     }},
    {"TruncatedRows", [](BmpLayout& l) { l.pixels.resize(10); }},
};

void PrintTo(const BadCase& c, std::ostream* os) {
    *os << c.name;
}

class BmpBadHeader : public ::testing::TestWithParam<BadCase> {};

TEST_P(BmpBadHeader, IsRejected) {
    BmpLayout l = Small24();
    ASSERT_NE(Decode(BuildBmp(l)), nullptr); // the unchanged file is fine
    GetParam().change(l);
    EXPECT_EQ(Decode(BuildBmp(l)), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Headers, BmpBadHeader, ::testing::ValuesIn(kBadHeaders),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BmpDecoder, RejectsEmptyAndNullInput) {
    EXPECT_EQ(DecodeBmp(nullptr, 0), nullptr);
    EXPECT_EQ(Decode({}), nullptr);
    EXPECT_EQ(Decode({'B', 'M'}), nullptr);
}

// Every prefix of a valid file decodes to null or to the whole picture (a
// prefix may lack only the final row padding or end-of-bitmap marker).
TEST(BmpDecoder, EveryTruncationIsSafe) {
    std::vector<std::vector<std::uint8_t>> files;
    for (const Variant& v : kVariants) {
        files.push_back(BuildBmp(Encode(v).layout));
    }
    for (const RleCase& c : kRleCases) {
        if (!c.expected.empty()) {
            files.push_back(BuildBmp(RleLayout(c.compression, c.width, c.height, c.stream)));
        }
    }
    for (const auto& file : files) {
        const auto whole = Decode(file);
        ASSERT_NE(whole, nullptr);
        for (std::size_t n = 0; n < file.size(); ++n) {
            const auto part = Decode({file.begin(), file.begin() + static_cast<std::ptrdiff_t>(n)});
            if (part) {
                ASSERT_EQ(part->width, whole->width) << "prefix " << n;
                ASSERT_EQ(part->height, whole->height) << "prefix " << n;
                ASSERT_EQ(PixelsOf(*part), PixelsOf(*whole)) << "prefix " << n;
            }
        }
    }
}

} // namespace
