#include "BmpDecoder.h"
#include "Messages.h"
#include "PrintableText.h"
#include "RegularFile.h"

#include <cstdio>
#include <memory>
#include <new>
#include <vector>

namespace {

enum class ReadResult { Ok, Unreadable, TooLarge };

// Reads the whole file, giving up once it holds more than kBmpMaxFileBytes.
// Only a regular file is read: a directory, FIFO or device is Unreadable.
ReadResult ReadFile(const std::string& fileName, std::vector<std::uint8_t>& bytes) {
    const FileHandle file = OpenRegularFile(fileName);
    if (!file) {
        return ReadResult::Unreadable;
    }
    constexpr std::size_t kChunk = 64 * 1024;
    try {
        while (true) {
            const std::size_t old = bytes.size();
            bytes.resize(old + kChunk);
            const std::size_t got = std::fread(bytes.data() + old, 1, kChunk, file.get());
            bytes.resize(old + got);
            if (bytes.size() > kBmpMaxFileBytes) {
                return ReadResult::TooLarge;
            }
            if (got < kChunk) {
                return std::ferror(file.get()) ? ReadResult::Unreadable : ReadResult::Ok;
            }
        }
    } catch (const std::bad_alloc&) {
        return ReadResult::TooLarge;
    }
}

void ReportFailure(const char* what, const std::string& fileName) {
    // The name comes from a mesh file: printed as it stands it could drive the terminal.
    ReportMessage("Error",
                  std::string(what) + " DIB file " + EscapeControlCharacters(fileName) + ".");
}

} // namespace

std::unique_ptr<RgbImage> LoadRgbImage(const std::string& fileName) {
    std::vector<std::uint8_t> bytes;
    const ReadResult read = ReadFile(fileName, bytes);
    if (read == ReadResult::Unreadable) {
        ReportFailure("Failed to open", fileName);
        return nullptr;
    }
    std::unique_ptr<RgbImage> image;
    if (read == ReadResult::Ok) {
        image = DecodeBmp(bytes.data(), bytes.size());
    }
    if (!image) {
        ReportFailure("Failed to decode", fileName);
    }
    return image;
}
