/*
 * Writes a file under a temporary name and renames it over the final one. TargetFor picks the
 * names; the caller writes and closes writeName, then calls PutInPlace, or Discard if writing
 * failed. WriteWholeFile runs that whole sequence. An empty string returned means success.
 */
#include "ReplaceFile.h"

#include <cstdio>
#include <filesystem>
#include <system_error>
#include <unistd.h>

namespace {

// The file a chain of symbolic links ends at (also where that file does not
// exist yet); the name itself when it is no link.
std::string LinkTarget(const std::string& fileName) {
    namespace fs = std::filesystem;
    fs::path name = fileName;
    std::error_code error;
    // The hop limit ends a cycle of links, which would otherwise loop forever.
    for (int hop = 0; hop < 40 && fs::is_symlink(fs::symlink_status(name, error)); ++hop) {
        const fs::path next = fs::read_symlink(name, error);
        if (error) {
            break;
        }
        // A relative link counts from the folder that holds it: /a/x pointing to b/y gives /a/b/y.
        name = next.is_absolute() ? next : name.parent_path() / next;
    }
    return name.string();
}

} // namespace

FileTarget TargetFor(const std::string& fileName) {
    namespace fs = std::filesystem;
    std::error_code error;
    FileTarget target;
    target.finalName = fileName;
    const fs::file_status status = fs::status(fileName, error);
    if (fs::exists(status) && !fs::is_regular_file(status)) {
        target.writeName = fileName;
        target.direct = true;
        return target;
    }
    target.finalName = LinkTarget(fileName);
    // The target's own folder keeps the rename within one file system; the process id keeps two
    // processes apart.
    target.writeName = target.finalName + ".part-" + std::to_string(::getpid());
    return target;
}

std::string PutInPlace(const FileTarget& target, const std::string& fileName) {
    if (target.direct) {
        return {};
    }
    std::error_code error;
    std::filesystem::rename(target.writeName, target.finalName, error);
    if (error) {
        Discard(target);
        return "cannot write " + fileName;
    }
    return {};
}

void Discard(const FileTarget& target) {
    if (!target.direct) {
        std::error_code ignored;
        std::filesystem::remove(target.writeName, ignored);
    }
}

std::string WriteWholeFile(const std::string& fileName, const void* bytes, std::size_t size) {
    const FileTarget target = TargetFor(fileName);
    std::FILE* file = std::fopen(target.writeName.c_str(), "wb");
    if (file == nullptr) {
        return "cannot create " + fileName;
    }
    const bool written = std::fwrite(bytes, 1, size, file) == size;
    // fclose flushes buffered bytes, so a full disk may show only here; called first, it also
    // closes the file after a short write.
    if (std::fclose(file) != 0 || !written) {
        Discard(target);
        return "cannot write " + fileName;
    }
    return PutInPlace(target, fileName);
}
