#pragma once

#include <string>

// The temporary file beside `fileName` that is written first and renamed
// over it once complete, so that a reader never sees half a file.
std::string TemporaryNameFor(const std::string& fileName);
// Renames `temporary` to `fileName`; removes it and reports on failure.
std::string ReplaceWith(const std::string& temporary, const std::string& fileName);
// Writes `bytes` through a temporary file.
std::string WriteWholeFile(const std::string& fileName, const void* bytes, std::size_t size);
