/*
 * Writes a file by filling a temporary one and renaming it over the final name. WriteWholeFile
 * runs the whole sequence: TargetFor chooses the destination, the bytes go to its writeName, then
 * PutInPlace renames or Discard removes. The FileTarget carries the state between these steps, and
 * its descriptor must stay open while writeName is opened, since that name goes through the
 * descriptor.
 */
#include "ReplaceFile.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <utility>

namespace {

// The file a chain of symbolic links ends at (also where that file does not
// exist yet); the name itself when it is no link.
std::string LinkTarget(const std::string& fileName) {
    namespace fs = std::filesystem;
    fs::path name = fileName;
    std::error_code error;
    // The limit of 40 hops ends the walk when links form a loop.
    for (int hop = 0; hop < 40 && fs::is_symlink(fs::symlink_status(name, error)); ++hop) {
        const fs::path next = fs::read_symlink(name, error);
        if (error) {
            break;
        }
        // A relative link counts from the folder of the link itself: /a/b pointing to c gives
        // /a/c.
        name = next.is_absolute() ? next : name.parent_path() / next;
    }
    return name.string();
}

// The mode a new file gets from the process's umask.
mode_t NewFileMode() {
    // The mask can only be read by setting it, so the old one is put back at once; a mask of 022
    // gives mode 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

void Close(int& fd) {
    if (fd >= 0) {
        ::close(fd);
        fd = -1;
    }
}

} // namespace

int CreateTemporaryBeside(const std::string& finalName, std::string& tempName) {
    const std::filesystem::path path(finalName);
    std::string name = (path.parent_path() / ("." + path.filename().string() + ".XXXXXX")).string();
    // The six X's are overwritten in place, so the string holds the real name afterwards.
    const int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) {
        return -1;
    }
    struct stat status {};
    // The finished file keeps the mode of the one it replaces.
    const bool exists = ::stat(finalName.c_str(), &status) == 0 && S_ISREG(status.st_mode);
    ::fchmod(fd, exists ? (status.st_mode & 07777) : NewFileMode());
    tempName = name;
    return fd;
}

// The source is left with descriptor -1, so its destructor does not close the one handed over.
FileTarget::FileTarget(FileTarget&& other) noexcept
    : finalName(std::move(other.finalName)), tempName(std::move(other.tempName)),
      writeName(std::move(other.writeName)), direct(other.direct), fd(std::exchange(other.fd, -1)) {
}

FileTarget& FileTarget::operator=(FileTarget&& other) noexcept {
    if (this != &other) {
        // Closes the descriptor held so far, which would otherwise leak; the temporary file
        // belonging to it is not removed.
        Close(fd);
        finalName = std::move(other.finalName);
        tempName = std::move(other.tempName);
        writeName = std::move(other.writeName);
        direct = other.direct;
        fd = std::exchange(other.fd, -1);
    }
    return *this;
}

FileTarget::~FileTarget() {
    Close(fd);
}

FileTarget TargetFor(const std::string& fileName) {
    namespace fs = std::filesystem;
    std::error_code error;
    FileTarget target;
    target.finalName = fileName;
    // The status is that of the file behind any links, so a link to a device is also written
    // directly.
    const fs::file_status status = fs::status(fileName, error);
    if (fs::exists(status) && !fs::is_regular_file(status)) {
        target.writeName = fileName;
        target.direct = true;
        return target;
    }
    target.finalName = LinkTarget(fileName);
    target.fd = CreateTemporaryBeside(target.finalName, target.tempName);
    if (target.fd >= 0) {
        target.writeName = "/proc/self/fd/" + std::to_string(target.fd);
    }
    return target;
}

std::string PutInPlace(FileTarget& target, const std::string& fileName) {
    if (target.direct) {
        return {};
    }
    Close(target.fd);
    if (target.tempName.empty() ||
        std::rename(target.tempName.c_str(), target.finalName.c_str()) != 0) {
        Discard(target);
        return "cannot write " + fileName;
    }
    // The name is cleared because the file has moved, so a later Discard finds nothing to unlink.
    target.tempName.clear();
    return {};
}

void Discard(FileTarget& target) {
    Close(target.fd);
    if (!target.direct && !target.tempName.empty()) {
        ::unlink(target.tempName.c_str());
        target.tempName.clear();
    }
}

std::string WriteWholeFile(const std::string& fileName, const void* bytes, std::size_t size,
                           FileReason* why) {
    const auto failed = [&](ReasonCode code, const char* says) {
        if (why != nullptr) {
            *why = FileReason(code).OfFile(fileName);
        }
        return says + fileName;
    };
    FileTarget target = TargetFor(fileName);
    if (target.writeName.empty()) {
        return failed(ReasonCode::CannotCreate, "cannot create ");
    }
    std::FILE* file = std::fopen(target.writeName.c_str(), "wb");
    if (file == nullptr) {
        Discard(target);
        return failed(ReasonCode::CannotCreate, "cannot create ");
    }
    const bool written = std::fwrite(bytes, 1, size, file) == size;
    // fclose comes first so that the stream is closed even after a short write; its result counts
    // too, because buffered bytes may fail only when flushed.
    if (std::fclose(file) != 0 || !written) {
        Discard(target);
        return failed(ReasonCode::CannotWrite, "cannot write ");
    }
    std::string error = PutInPlace(target, fileName);
    if (!error.empty() && why != nullptr) {
        *why = FileReason(ReasonCode::CannotWrite).OfFile(fileName);
    }
    return error;
}
