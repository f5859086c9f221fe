#pragma once

#include "network/RgbImage.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

// Decodes a Windows BMP held in memory (with or without the 14-byte "BM" file
// header) into bottom-up RGB rows. Null for anything it cannot decode safely.
std::unique_ptr<RgbImage> DecodeBmp(const std::uint8_t* data, std::size_t size);

// Reads and decodes a BMP file; the name is used unchanged (relative to the
// working directory). A file that cannot be opened is reported through
// ReportMessage ("Error", "Failed to open DIB file %s."); any failure gives null.
std::unique_ptr<RgbImage> LoadRgbImage(const std::string& fileName);
