#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// Strict parsing of option values: the whole token must be the number, with
// at most one leading '+'. Floats must be finite and representable as float.
std::optional<float> ParseFloat(std::string_view token);
std::optional<std::int64_t> ParseInteger(std::string_view token);
