#pragma once

#include <cstdint>
#include <memory>

// A decoded bitmap: rows bottom-up, each row left to right, each pixel R, G, B,
// no gap between rows. pixels[0] is the red value of the lower left pixel.
struct RgbImage {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::unique_ptr<std::uint8_t[]> pixels; // width * height * 3 bytes
};
