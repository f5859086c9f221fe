#pragma once

#include <iosfwd>
#include <string>

struct RgbImage;

// Binary PPM (P6, maxval 255), top row first; the image rows are bottom-up.
void WritePpm(const RgbImage& image, std::ostream& out);

// Decodes the BMP file and writes it to the PPM file. Returns an ExitStatus;
// the loader's message or the write failure goes to `err`.
int DecodeBmpToPpm(const std::string& bmpFile, const std::string& ppmFile, std::ostream& err);
