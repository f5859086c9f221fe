/*
 * Builds a colour table for indexed pixel formats: every pixel value is cut into its three channel
 * fields, and each field is looked up in a table of intensities.
 */
#include "render/display/Palette.h"

std::uint8_t ComponentFromIndex(unsigned int pixel, int bits, int shift) {
    // Shifting a 32-bit value by a negative count or by 32 and more is undefined, so such shifts
    // read as field 0.
    const unsigned int value = (shift >= 0 && shift < 32) ? pixel >> shift : 0u;
    switch (bits) {
    case 1:
        return kOneBitChannel[value & 0x1u];
    case 2:
        return kTwoBitChannel[value & 0x3u];
    case 3:
        return kThreeBitChannel[value & 0x7u];
    default:
        return 0;
    }
}

namespace {

bool Is332Layout(const PixelFormatDescription& f) {
    return f.colorBits == 8 && f.redBits == 3 && f.redShift == 0 && f.greenBits == 3 &&
           f.greenShift == 3 && f.blueBits == 2 && f.blueShift == 6;
}

} // namespace

std::vector<PaletteEntry> CreateRGBPalette(const PixelFormatDescription& format) {
    if (!format.needsPalette || format.colorBits < 1 || format.colorBits > kMaxPaletteColorBits) {
        return {};
    }
    const unsigned int count = 1u << format.colorBits;
    std::vector<PaletteEntry> palette(count);
    for (unsigned int i = 0; i < count; ++i) {
        // In a 3-3-2 layout, entry 173 (binary 10 101 101) has red 5, green 5 and blue 2, which
        // gives 182, 182, 170.
        palette[i].red = ComponentFromIndex(i, format.redBits, format.redShift);
        palette[i].green = ComponentFromIndex(i, format.greenBits, format.greenShift);
        palette[i].blue = ComponentFromIndex(i, format.blueBits, format.blueShift);
        palette[i].flags = 0;
    }
    // Has to follow the loop, which would otherwise overwrite the fixed colours; entry 173 ends as
    // 192, 192, 192.
    if (Is332Layout(format)) {
        for (const FixedPaletteColour& fixed : kFixedColours332) {
            palette[static_cast<std::size_t>(fixed.index)] = fixed.colour;
        }
    }
    return palette;
}
