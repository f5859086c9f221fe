#pragma once

#include "meshfile/FileReason.h"

#include <cstddef>
#include <string>

// How a file is written so that a reader never sees half of it: into a new
// temporary file beside it, renamed over it once complete. A name that is
// something other than a regular file (/dev/null, a pipe, a device) cannot be
// replaced, so it is written directly; a symbolic link is followed, and the
// file it names is replaced, not the link.

// A new, empty file beside `finalName` that nobody else made: created by
// mkstemp (O_CREAT | O_EXCL, so that a link or a file planted under a
// guessed name is never followed or written) as ".NAME.XXXXXX" in the final
// name's folder, so that the rename stays within one file system. Its mode is
// that of the file it replaces, or that of a new file (0666 less the umask).
// Returns the descriptor (close-on-exec) with `tempName` set; -1 when it
// cannot be made. Every temporary file of the program is made here.
int CreateTemporaryBeside(const std::string& finalName, std::string& tempName);

// Where the bytes of one file go until it is put in place. Move-only: it
// owns the temporary file's descriptor.
class FileTarget {
public:
    FileTarget() = default;
    FileTarget(FileTarget&& other) noexcept;
    FileTarget& operator=(FileTarget&& other) noexcept;
    FileTarget(const FileTarget&) = delete;
    FileTarget& operator=(const FileTarget&) = delete;
    ~FileTarget(); // closes the descriptor; the temporary stays until Discard

    std::string finalName; // the file renamed over: the link's target where there is one
    std::string tempName;  // the temporary file; empty when direct
    // What to open to write: the temporary file through its descriptor
    // (/proc/self/fd/N, which cannot be redirected by renaming or linking),
    // or the name itself when direct.
    std::string writeName;
    bool direct = false; // writeName is the name itself; no rename
    int fd = -1;         // the temporary file, open for writing
};
// The target of `fileName`; empty writeName when no temporary file could be
// made (the reason is then "cannot create NAME").
FileTarget TargetFor(const std::string& fileName);

// Renames the written file into place (nothing when direct); on failure the
// temporary file is removed and "cannot write NAME" comes back.
std::string PutInPlace(FileTarget& target, const std::string& fileName);
// Removes what was written under a temporary name.
void Discard(FileTarget& target);

// Writes `bytes` through a temporary file. On failure `why`, when given, gets
// the reason (CannotCreate or CannotWrite) for the window's language.
std::string WriteWholeFile(const std::string& fileName, const void* bytes, std::size_t size,
                           FileReason* why = nullptr);
