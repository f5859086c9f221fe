/*
 * Writes a file under a temporary name and then renames it over the final one, so a failed write
 * leaves an existing file as it was.
 */
#include "ReplaceFile.h"

#include <cstdio>
#include <filesystem>
#include <system_error>
#include <unistd.h>

std::string TemporaryNameFor(const std::string& fileName) {
    // The same folder keeps the rename within one file system; the process id keeps two processes
    // apart.
    return fileName + ".part-" + std::to_string(::getpid());
}

std::string ReplaceWith(const std::string& temporary, const std::string& fileName) {
    std::error_code error;
    std::filesystem::rename(temporary, fileName, error);
    if (error) {
        std::filesystem::remove(temporary, error);
        return "cannot write " + fileName;
    }
    return {};
}

std::string WriteWholeFile(const std::string& fileName, const void* bytes, std::size_t size) {
    const std::string temporary = TemporaryNameFor(fileName);
    std::FILE* file = std::fopen(temporary.c_str(), "wb");
    if (file == nullptr) {
        return "cannot create " + fileName;
    }
    const bool written = std::fwrite(bytes, 1, size, file) == size;
    // fclose comes first in the test so that the file is closed even after a short write; it can
    // also report buffered data that failed to reach the disk.
    if (std::fclose(file) != 0 || !written) {
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        return "cannot write " + fileName;
    }
    return ReplaceWith(temporary, fileName);
}
