#include "RegularFile.h"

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
