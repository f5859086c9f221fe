/*
 * Converts a decoded image to binary PPM, and a BMP file to a PPM file. The output is created only
 * once the image has loaded, and success is returned only after the commit.
 */
#include "tools/sim/writers/PpmExport.h"

#include "meshfile/BmpDecoder.h"
#include "network/RgbImage.h"
#include "tools/sim/checks/ExitStatus.h"
#include "tools/sim/outputfiles/OutputFiles.h"

#include <ostream>

void WritePpm(const RgbImage& image, std::ostream& out) {
    out << "P6\n" << image.width << ' ' << image.height << "\n255\n";
    // Rows are packed without padding: a width of 5 gives 15 bytes.
    const std::size_t rowBytes = static_cast<std::size_t>(image.width) * 3;
    // Counts down to put the top row first; row must be signed for the loop to end at -1.
    for (std::int32_t row = image.height - 1; row >= 0; --row) {
        const auto* pixels = image.pixels.get() + static_cast<std::size_t>(row) * rowBytes;
        out.write(reinterpret_cast<const char*>(pixels), static_cast<std::streamsize>(rowBytes));
    }
}

int DecodeBmpToPpm(const std::string& bmpFile, const std::string& ppmFile, std::ostream& err) {
    // The loader reports its own failure through the message seam.
    const std::unique_ptr<RgbImage> image = LoadRgbImage(bmpFile);
    if (!image) {
        return kExitFailure;
    }
    COutputFiles files; // a failed write leaves an existing file as it was
    std::string error;
    std::ostream* out = files.Create(ppmFile, error);
    if (out != nullptr) {
        WritePpm(*image, *out);
        if (files.Commit(error)) {
            return kExitOk;
        }
    }
    // Reached when either Create or Commit fails; both leave their reason in error.
    err << "gelvora-sim: " << error << '\n';
    return kExitFailure;
}
