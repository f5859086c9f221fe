#include "BmpDecoder.h"
#include "Messages.h"

#include <cstdio>
#include <memory>
#include <new>
#include <vector>

namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

enum class ReadResult { Ok, Unreadable, TooLarge };

// Reads the whole file, giving up once it holds more than kBmpMaxFileBytes.
// A directory opens but cannot be read, so it is Unreadable as well.
ReadResult ReadFile(const std::string& fileName, std::vector<std::uint8_t>& bytes) {
    // A name with a NUL in it would open a different, shorter name.
    if (fileName.find('\0') != std::string::npos) {
        return ReadResult::Unreadable;
    }
    const File file(std::fopen(fileName.c_str(), "rb"));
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
    ReportMessage("Error", std::string(what) + " DIB file " + fileName + ".");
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
