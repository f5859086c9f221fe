#include "RegularFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

FileHandle OpenRegularFile(const std::string& name) {
    // A name with a NUL in it would open a different, shorter name.
    if (name.empty() || name.find('\0') != std::string::npos) {
        return nullptr;
    }
    // Non-blocking, so a FIFO without a writer does not hold the open; the
    // type is then taken from the open descriptor, not from the name.
    const int fd = ::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return nullptr;
    }
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        return nullptr;
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        ::close(fd);
        return nullptr;
    }
    FileHandle file(::fdopen(fd, "r"));
    if (!file) {
        ::close(fd);
    }
    return file;
}

std::string WhyNotARegularFile(const std::string& name) {
    if (name.empty() || name.find('\0') != std::string::npos) {
        return "not a file name";
    }
    struct stat status {};
    if (::stat(name.c_str(), &status) != 0) {
        return errno == ENOENT ? "no such file" : std::strerror(errno);
    }
    if (S_ISDIR(status.st_mode)) {
        return "a directory, not a file";
    }
    if (S_ISFIFO(status.st_mode)) {
        return "a FIFO, not a file";
    }
    if (S_ISCHR(status.st_mode) || S_ISBLK(status.st_mode)) {
        return "a device, not a file";
    }
    if (S_ISSOCK(status.st_mode)) {
        return "a socket, not a file";
    }
    if (OpenRegularFile(name)) {
        return {};
    }
    const int error = errno;
    return error != 0 ? std::strerror(error) : "cannot be opened";
}
