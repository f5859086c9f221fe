#pragma once

#include <cstdint>
#include <optional>
#include <string>

// The whole content of a regular file (see OpenRegularFile), or nothing when
// it cannot be opened or read, or is larger than `maxBytes`; `error` then
// says which.
std::optional<std::string> ReadFileBytes(const std::string& fileName, std::uint64_t maxBytes,
                                         std::string& error);
