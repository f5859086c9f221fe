#pragma once

#include "BmpPalette.h"
#include "network/RgbImage.h"

#include <cstdint>
#include <span>

// Decodes an RLE8 (bitsPerIndex 8) or RLE4 (bitsPerIndex 4) pixel stream into
// `image`, whose size is set and whose pixels are allocated and black. Stream
// rows run bottom-up unless `topDown`. Pixels the stream skips stay black;
// pixels a run puts past the width (the row padding) are dropped. False when a
// run goes above the last row, a delta or end-of-line leaves the picture, a
// kept index lies past the palette, or the stream ends before end-of-bitmap
// with rows still to come.
bool DecodeBmpRle(std::span<const std::uint8_t> stream, int bitsPerIndex, const BmpPalette& palette,
                  bool topDown, RgbImage& image);
