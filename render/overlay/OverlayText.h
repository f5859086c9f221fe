#pragma once

#include <cstddef>
#include <string>

// Characters of the overlay that are drawn: the whole text from 0.00 to 9999.99 s.
inline constexpr std::size_t kOverlayLength = 26;

// "Simulation Time: %7.2f s" for `seconds`, cut to its first 26 characters.
std::string OverlayText(float seconds);
