#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// A file-name pattern for one file per written state: every "%d" stands for
// the step number, "%%" for a literal '%'; any other '%' is refused.

// Empty when the pattern is usable, else what is wrong with it.
std::string CheckOutputPattern(const std::string& pattern);
// The file name for a step; the pattern must have passed CheckOutputPattern.
std::string ExpandOutputPattern(const std::string& pattern, std::int64_t step);
// The pattern with `stepText` for every "%d" (and '%' for "%%").
std::string ExpandOutputPattern(const std::string& pattern, std::string_view stepText);
