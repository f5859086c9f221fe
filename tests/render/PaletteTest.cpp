/*
 * Checks how a palette for an indexed display is computed from the bit layout of its pixel format.
 * ComponentFromIndex extracts one channel from an index and spreads it over 0 to 255;
 * CreateRGBPalette is expected to give the same values for each index, with fixed colours laid
 * over them for the 3-3-2 layout only. The palette tests start from Format332 and change single
 * fields of their own copy.
 */
#include "render/display/Palette.h"

#include <gtest/gtest.h>

namespace {

// From the top bit down an index reads two bits blue, three green, three red, so 0xC0 is full
// blue, 0x38 full green and 7 full red.
PixelFormatDescription Format332() {
    PixelFormatDescription f;
    f.colorBits = 8;
    f.redBits = 3;
    f.redShift = 0;
    f.greenBits = 3;
    f.greenShift = 3;
    f.blueBits = 2;
    f.blueShift = 6;
    f.needsPalette = true;
    return f;
}

struct ComponentCase {
    unsigned int pixel;
    int bits;
    int shift;
    int expected;
};

TEST(ComponentFromIndex, SpreadsTheLowBitsOfTheShiftedValue) {
    // The value is scaled by its channel's maximum and rounded: 3 of 7 gives 109, 2 of 3 gives
    // 170. Widths other than 1 to 3 bits and shifts of -1 or 32 give 0. In the last case 0x1FF
    // shifted by 8 leaves 1, hence 36.
    const ComponentCase cases[] = {
        {0, 1, 0, 0},     {1, 1, 0, 255},    {2, 1, 0, 0},       {2, 1, 1, 255},
        {3, 2, 0, 255},   {2, 2, 0, 170},    {0b0100, 2, 2, 85}, {7, 3, 0, 255},
        {3, 3, 0, 109},   {0xC0, 2, 6, 255}, {0x38, 3, 3, 255},  {0x18, 3, 3, 109},
        {0xFF, 4, 0, 0},  {0xFF, 0, 0, 0},   {0xFF, 8, 0, 0},    {0xFF, 3, 32, 0},
        {0xFF, 3, -1, 0}, {0x1FF, 3, 8, 36},
    };
    for (const ComponentCase& c : cases) {
        EXPECT_EQ(ComponentFromIndex(c.pixel, c.bits, c.shift), c.expected)
            << "pixel " << c.pixel << " bits " << c.bits << " shift " << c.shift;
    }
}

TEST(CreateRGBPalette, Layout332GetsComputedEntriesAndTheFixedColours) {
    const std::vector<PaletteEntry> palette = CreateRGBPalette(Format332());
    ASSERT_EQ(palette.size(), 256u);
    EXPECT_EQ(palette[0], (PaletteEntry{0, 0, 0, 0}));
    EXPECT_EQ(palette[255], (PaletteEntry{255, 255, 255, 0}));
    EXPECT_EQ(palette[7], (PaletteEntry{255, 0, 0, 0}));
    EXPECT_EQ(palette[2], (PaletteEntry{73, 0, 0, 0}));
    EXPECT_EQ(palette[0x38], (PaletteEntry{0, 255, 0, 0}));
    EXPECT_EQ(palette[0xC0], (PaletteEntry{0, 0, 255, 0}));
    // Index 3 would be (109, 0, 0) from the tables; the fixed colour replaces it.
    EXPECT_EQ(palette[3], (PaletteEntry{128, 0, 0, 0}));
    for (const FixedPaletteColour& fixed : kFixedColours332) {
        EXPECT_EQ(palette[static_cast<std::size_t>(fixed.index)], fixed.colour)
            << "index " << fixed.index;
    }
}

TEST(CreateRGBPalette, OtherLayoutsGetComputedEntriesOnly) {
    PixelFormatDescription f = Format332();
    // The widths still add up to 8, so the size stays 256 and only the layout differs.
    f.redBits = 2; // red 2 bits at 0, green 3 at 2, blue 3 at 5
    f.greenShift = 2;
    f.blueBits = 3;
    f.blueShift = 5;
    const std::vector<PaletteEntry> palette = CreateRGBPalette(f);
    ASSERT_EQ(palette.size(), 256u);
    EXPECT_EQ(palette[3], (PaletteEntry{255, 0, 0, 0}));
    EXPECT_EQ(palette[0xFF], (PaletteEntry{255, 255, 255, 0}));
    // 247 is 11110111 in binary: red 3 of 3, green 5 of 7 (182), blue 7 of 7.
    EXPECT_EQ(palette[247], (PaletteEntry{255, 182, 255, 0})); // no fixed colour at 247

    f.redBits = 5; // a channel wider than 3 bits contributes 0 everywhere
    for (const PaletteEntry& entry : CreateRGBPalette(f)) {
        EXPECT_EQ(entry.red, 0);
    }
}

TEST(CreateRGBPalette, SizeFollowsColourBitsOnlyForPaletteFormats) {
    PixelFormatDescription f = Format332();
    // The channel fields still describe 8 bits, yet the size is 2^4 = 16: it comes from colorBits
    // alone.
    f.colorBits = 4;
    EXPECT_EQ(CreateRGBPalette(f).size(), 16u);
    f.colorBits = 24; // 2^24 entries: no palette display is that deep
    EXPECT_TRUE(CreateRGBPalette(f).empty());
    // Zero bits give an empty palette, not the single entry that 2^0 would suggest.
    f.colorBits = 0;
    EXPECT_TRUE(CreateRGBPalette(f).empty());

    PixelFormatDescription direct = Format332();
    direct.needsPalette = false;
    EXPECT_TRUE(CreateRGBPalette(direct).empty());
}

} // namespace
