#include "BmpRle.h"

#include <cstddef>
#include <cstdint>

namespace {

// Escape codes that follow a zero count byte.
constexpr std::uint8_t kEndOfLine = 0;
constexpr std::uint8_t kEndOfBitmap = 1;
constexpr std::uint8_t kDelta = 2;

// The write position in stream order: x left to right, y counts stream rows.
class RleCursor {
public:
    RleCursor(const BmpPalette& palette, bool topDown, RgbImage& image)
        : m_palette(palette), m_topDown(topDown), m_image(image), m_width(image.width),
          m_height(image.height) {}

    // One pixel at the cursor; false above the last row or past the palette.
    // Encoders write the padded scanline, so a pixel past the width is row
    // padding: it is dropped unchecked and the cursor stays just past the row.
    bool Put(std::uint8_t index) {
        if (m_y >= m_height) {
            return false;
        }
        if (m_x >= m_width) {
            return true;
        }
        if (index >= m_palette.count) {
            return false;
        }
        const std::int64_t row = m_topDown ? m_height - 1 - m_y : m_y;
        const auto at = static_cast<std::size_t>((row * m_width + m_x) * 3);
        const auto& colour = m_palette.colours[index];
        m_image.pixels[at] = colour[0];
        m_image.pixels[at + 1] = colour[1];
        m_image.pixels[at + 2] = colour[2];
        ++m_x;
        return true;
    }

    // The cursor may stand just past the last column or row (nothing more can
    // be written there), never further.
    bool EndOfLine() {
        m_x = 0;
        ++m_y;
        return m_y <= m_height;
    }
    bool Move(int dx, int dy) {
        m_x += dx;
        m_y += dy;
        return m_x <= m_width && m_y <= m_height;
    }
    bool AllRowsDone() const { return m_y >= m_height; }

private:
    const BmpPalette& m_palette;
    bool m_topDown;
    RgbImage& m_image;
    std::int64_t m_width;
    std::int64_t m_height;
    std::int64_t m_x = 0;
    std::int64_t m_y = 0;
};

// Pixel k of a run: RLE8 has one index per byte, RLE4 two (high nibble first).
std::uint8_t IndexOf(std::span<const std::uint8_t> bytes, int k, int bitsPerIndex) {
    if (bitsPerIndex == 8) {
        return bytes[static_cast<std::size_t>(k)];
    }
    const std::uint8_t byte = bytes[static_cast<std::size_t>(k / 2)];
    return (k % 2 == 0) ? static_cast<std::uint8_t>(byte >> 4)
                        : static_cast<std::uint8_t>(byte & 0x0F);
}

} // namespace

bool DecodeBmpRle(std::span<const std::uint8_t> stream, int bitsPerIndex, const BmpPalette& palette,
                  bool topDown, RgbImage& image) {
    RleCursor cursor(palette, topDown, image);
    std::size_t at = 0;
    while (true) {
        if (stream.size() - at < 2) {
            // A stream without end-of-bitmap is whole only if every row was ended.
            return cursor.AllRowsDone();
        }
        const std::uint8_t count = stream[at];
        const std::uint8_t value = stream[at + 1];
        at += 2;

        if (count > 0) {
            // Encoded run: `count` pixels of one index (RLE4: two alternating indices).
            const std::uint8_t repeated[1] = {value};
            for (int k = 0; k < count; ++k) {
                if (!cursor.Put(IndexOf(repeated, bitsPerIndex == 8 ? 0 : k % 2, bitsPerIndex))) {
                    return false;
                }
            }
            continue;
        }

        switch (value) {
        case kEndOfLine:
            if (!cursor.EndOfLine()) {
                return false;
            }
            break;
        case kEndOfBitmap:
            return true;
        case kDelta:
            if (stream.size() - at < 2) {
                return false;
            }
            if (!cursor.Move(stream[at], stream[at + 1])) {
                return false;
            }
            at += 2;
            break;
        default: {
            // Absolute run: `value` literal indices, padded to a 16-bit boundary.
            const int pixels = value;
            const std::size_t bytes =
                bitsPerIndex == 8 ? std::size_t(pixels) : std::size_t(pixels + 1) / 2;
            if (stream.size() - at < bytes) {
                return false;
            }
            const auto literal = stream.subspan(at, bytes);
            for (int k = 0; k < pixels; ++k) {
                if (!cursor.Put(IndexOf(literal, k, bitsPerIndex))) {
                    return false;
                }
            }
            at += bytes;
            // The pad byte of an odd-length run may be missing at the very end.
            if (bytes % 2 != 0 && at < stream.size()) {
                ++at;
            }
            break;
        }
        }
    }
}
