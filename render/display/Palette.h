#pragma once

#include <array>
#include <cstdint>
#include <vector>

// Colour palette of a palette-based (indexed) pixel format. Plain computation:
// the view describes its pixel format and gets the entries back.

// What the palette needs to know about a pixel format.
struct PixelFormatDescription {
    int colorBits = 0; // bits per pixel of the colour buffer
    int redBits = 0;
    int redShift = 0;
    int greenBits = 0;
    int greenShift = 0;
    int blueBits = 0;
    int blueShift = 0;
    bool needsPalette = false; // indexed display: colours go through a palette
};

struct PaletteEntry {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    std::uint8_t flags = 0;
    friend bool operator==(const PaletteEntry&, const PaletteEntry&) = default;
};

// Channel value for each channel value of a 1-, 2- and 3-bit channel, spread over 0..255.
inline constexpr std::array<std::uint8_t, 2> kOneBitChannel{0, 255};
inline constexpr std::array<std::uint8_t, 4> kTwoBitChannel{0, 85, 170, 255};
inline constexpr std::array<std::uint8_t, 8> kThreeBitChannel{0, 36, 73, 109, 146, 182, 219, 255};

// The twelve static system colours that a 3-3-2 palette does not hold exactly,
// in the order they are written into it.
struct FixedPaletteColour {
    int index;
    PaletteEntry colour;
};
inline constexpr std::array<FixedPaletteColour, 12> kFixedColours332{{
    {3, {128, 0, 0, 0}},
    {24, {0, 128, 0, 0}},
    {27, {128, 128, 0, 0}},
    {64, {0, 0, 128, 0}},
    {67, {128, 0, 128, 0}},
    {88, {0, 128, 128, 0}},
    {173, {192, 192, 192, 0}},
    {181, {192, 220, 192, 0}},
    {236, {166, 202, 240, 0}},
    {247, {255, 251, 240, 0}},
    {164, {160, 160, 164, 0}},
    {91, {128, 128, 128, 0}},
}};

// Largest colour depth that gets a palette; deeper formats get none (2^bits entries).
inline constexpr int kMaxPaletteColorBits = 8;

// One channel of the palette entry for pixel value `pixel`: the table entry
// for the low `bits` bits of pixel >> shift; 0 for widths other than 1..3 and
// for shifts outside 0..31.
std::uint8_t ComponentFromIndex(unsigned int pixel, int bits, int shift);

// The palette for `format`: empty unless the format needs one and has 1..8
// colour bits; otherwise 2^colorBits entries, with the fixed colours put in
// for the 8-bit 3-3-2 layout (red 3 bits at 0, green 3 at 3, blue 2 at 6).
std::vector<PaletteEntry> CreateRGBPalette(const PixelFormatDescription& format);
