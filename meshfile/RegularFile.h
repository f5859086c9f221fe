#pragma once

#include <cstdio>
#include <memory>
#include <string>

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using FileHandle = std::unique_ptr<std::FILE, FileCloser>;

// Opens the named file for reading when it is a regular file (a symbolic link
// to one included); null for a missing or unreadable file, a directory, a
// FIFO, a socket, a device and a name with a NUL in it. A FIFO would block
// the open until a writer comes and a device such as /dev/zero never ends,
// so neither is opened in blocking mode at all.
FileHandle OpenRegularFile(const std::string& name);

// Why OpenRegularFile refused `name`: "no such file", "a directory, not a
// file", "a FIFO, not a file", "a device, not a file", "a socket, not a
// file", or the system's reason it cannot be opened ("permission denied");
// empty when it is a regular file that opens.
std::string WhyNotARegularFile(const std::string& name);
