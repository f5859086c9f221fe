#pragma once

#include <cstddef>
#include <string>

// How a file is written so that a reader never sees half of it: under a
// temporary name beside it, renamed over it once complete. A name that is
// something other than a regular file (/dev/null, a pipe, a device) cannot be
// replaced, so it is written directly; a symbolic link is followed, and the
// file it names is replaced, not the link.
struct FileTarget {
    std::string finalName; // the file renamed over: the link's target where there is one
    std::string writeName; // where the bytes go first
    bool direct = false;   // writeName is the name itself; no rename
};
FileTarget TargetFor(const std::string& fileName);

// Renames the written file into place (nothing when direct); on failure the
// temporary file is removed and "cannot write NAME" comes back.
std::string PutInPlace(const FileTarget& target, const std::string& fileName);
// Removes what was written under a temporary name.
void Discard(const FileTarget& target);

// Writes `bytes` through a temporary file.
std::string WriteWholeFile(const std::string& fileName, const void* bytes, std::size_t size);
