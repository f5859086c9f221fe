#pragma once

#include <array>
#include <cstdint>

// The colour table of a palette BMP, already in R, G, B order. Only the first
// `count` entries exist in the file; an index at or past `count` is an error.
struct BmpPalette {
    std::array<std::array<std::uint8_t, 3>, 256> colours{};
    int count = 0;
};
