#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// Strict parsing of option values: the whole token must be the number, with
// at most one leading '+'. Floats must be finite and representable as float.
std::optional<float> ParseFloat(std::string_view token);
std::optional<std::int64_t> ParseInteger(std::string_view token);
// A byte count: a whole number of at least 1 with an optional binary unit,
// K, M, G or T (also written KiB, MiB, ... or KB, MB, ...; 1K = 1024 bytes).
// Empty for anything else and for counts beyond 64 bits.
std::optional<std::uint64_t> ParseByteSize(std::string_view token);
