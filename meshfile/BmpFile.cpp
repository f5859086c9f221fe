#include "BmpDecoder.h"
#include "Messages.h"

#include <cstdio>
#include <memory>
#include <new>
#include <optional>
#include <vector>

namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

enum class ReadResult { Ok, Unreadable, TooLarge };

// Reads the whole stream, giving up once it holds more than kBmpMaxFileBytes.
ReadResult ReadAll(std::FILE* file, std::vector<std::uint8_t>& bytes) {
    constexpr std::size_t kChunk = 64 * 1024;
    while (true) {
        const std::size_t old = bytes.size();
        bytes.resize(old + kChunk);
        const std::size_t got = std::fread(bytes.data() + old, 1, kChunk, file);
        bytes.resize(old + got);
        if (bytes.size() > kBmpMaxFileBytes) {
            return ReadResult::TooLarge;
        }
        if (got < kChunk) {
            return std::ferror(file) ? ReadResult::Unreadable : ReadResult::Ok;
        }
    }
}

void ReportFailure(const char* what, const std::string& fileName) {
    ReportMessage("Error", std::string(what) + " DIB file " + fileName + ".");
}

} // namespace

std::unique_ptr<RgbImage> LoadRgbImage(const std::string& fileName) {
    // A name with a NUL in it would open a different, shorter name.
    File file(fileName.find('\0') == std::string::npos ? std::fopen(fileName.c_str(), "rb")
                                                       : nullptr);
    std::vector<std::uint8_t> bytes;
    ReadResult read = ReadResult::Unreadable;
    if (file) {
        try {
            read = ReadAll(file.get(), bytes);
        } catch (const std::bad_alloc&) {
            read = ReadResult::TooLarge;
        }
    }
    // A directory opens but cannot be read: it counts as a file that cannot be opened.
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
