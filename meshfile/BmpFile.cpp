#include "BmpDecoder.h"
#include "Messages.h"
#include "PrintableText.h"
#include "RegularFile.h"

#include <cstdio>
#include <memory>
#include <new>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

enum class ReadResult { Ok, Unreadable, TooLarge, OutOfMemory };

// Reads the whole file, giving up once it holds more than kBmpMaxFileBytes.
// Only a regular file is read: a directory, FIFO or device is Unreadable.
ReadResult ReadFile(const std::string& fileName, std::vector<std::uint8_t>& bytes) {
    const FileHandle file = OpenRegularFile(fileName);
    if (!file) {
        return ReadResult::Unreadable;
    }
    // A file over the cap is refused before a byte of it is read.
    struct stat status {};
    if (::fstat(::fileno(file.get()), &status) == 0 &&
        static_cast<std::uint64_t>(status.st_size) > kBmpMaxFileBytes) {
        return ReadResult::TooLarge;
    }
    constexpr std::size_t kChunk = std::size_t{64} * 1024;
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
        return ReadResult::OutOfMemory;
    }
}

void ReportFailure(const char* what, const std::string& fileName, const std::string& reason = {}) {
    // The name comes from a mesh file: printed as it stands it could drive the terminal.
    ReportMessage("Error", std::string(what) + " DIB file " + EscapeControlCharacters(fileName) +
                               (reason.empty() ? "." : ": " + reason + "."));
}

} // namespace

std::unique_ptr<RgbImage> LoadRgbImage(const std::string& fileName) {
    std::vector<std::uint8_t> bytes;
    const ReadResult read = ReadFile(fileName, bytes);
    if (read == ReadResult::Unreadable) {
        ReportFailure("Failed to open", fileName);
        return nullptr;
    }
    if (read == ReadResult::TooLarge) {
        ReportFailure("Failed to decode", fileName,
                      "texture larger than " + std::to_string(kBmpMaxFileBytes >> 20) + " MiB");
        return nullptr;
    }
    if (read == ReadResult::OutOfMemory) {
        ReportFailure("Failed to decode", fileName, "out of memory");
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
