// libFuzzer entry for the BMP decoder: any byte string must decode to null or
// to a picture within the size limits, without reading outside the input.
#include "meshfile/BmpDecoder.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto image = DecodeBmp(data, size);
    if (!image) {
        return 0;
    }
    const std::int64_t w = image->width;
    const std::int64_t h = image->height;
    if (w <= 0 || h <= 0 || w > kBmpMaxSide || h > kBmpMaxSide || w * h > kBmpMaxPixels ||
        !image->pixels) {
        __builtin_trap();
    }
    // Touch the first and last byte so that a short allocation shows up.
    volatile std::uint8_t sink = image->pixels[0];
    sink = image->pixels[static_cast<std::size_t>(w * h * 3 - 1)];
    (void)sink;
    return 0;
}
