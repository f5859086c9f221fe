#include "FileBytes.h"

#include "meshfile/RegularFile.h"

#include <sys/stat.h>

std::optional<std::string> ReadFileBytes(const std::string& fileName, std::uint64_t maxBytes,
                                         std::string& error) {
    const FileHandle file = OpenRegularFile(fileName);
    if (!file) {
        error = "cannot open the file (" + WhyNotARegularFile(fileName) + ")";
        return std::nullopt;
    }
    struct stat status {};
    if (::fstat(::fileno(file.get()), &status) != 0) {
        error = "cannot read the file";
        return std::nullopt;
    }
    if (std::uint64_t(status.st_size) > maxBytes) {
        error = "the file is larger than " + std::to_string(maxBytes >> 20) + " MiB";
        return std::nullopt;
    }
    std::string bytes(std::size_t(status.st_size), '\0');
    const std::size_t read = std::fread(bytes.data(), 1, bytes.size(), file.get());
    // A file that shrank while it was read is read as far as it goes; one
    // that grew is read to the size it had.
    bytes.resize(read);
    if (std::ferror(file.get())) {
        error = "cannot read the file";
        return std::nullopt;
    }
    return bytes;
}
