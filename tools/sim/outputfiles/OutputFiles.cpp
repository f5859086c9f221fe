/*
 * Holds the output files of a run back until all of them are complete. Create opens a stream on a
 * temporary file beside the target, the caller writes to it, and Commit closes and checks every
 * stream before it renames the first file. A non-empty tempPath marks an entry whose temporary
 * file still has to be renamed or removed. Entries that Commit did not get through stay in the
 * list, and the destructor deletes their temporary files.
 */
#include "tools/sim/outputfiles/OutputFiles.h"

#include "meshfile/ReplaceFile.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

// Held through a pointer, so the stream keeps its address while further files are added. Commit
// drops each entry once it is in place, and the stream goes with it: do not use a stream from
// Create after a Commit.
struct COutputFiles::Entry {
    std::string finalPath; // where the file goes; its display name is the name given
    std::string tempPath;  // empty: written in place
    std::ofstream stream;
};

// Defined here and not in the header, because destroying the list's pointers needs the complete
// Entry.
COutputFiles::COutputFiles() = default;

COutputFiles::~COutputFiles() {
    for (const auto& entry : m_entries) {
        if (!entry->tempPath.empty()) {
            entry->stream.close();
            ::unlink(entry->tempPath.c_str());
        }
    }
}

std::ostream* COutputFiles::Create(const std::string& path, std::string& error) {
    auto entry = std::make_unique<Entry>();
    std::error_code ignored;
    // Through a symbolic link to the file it names.
    fs::path target = fs::weakly_canonical(fs::absolute(path, ignored), ignored);
    // Resolving can fail and give an empty path; the name is then used as the caller gave it.
    if (target.empty()) {
        target = path;
    }
    struct stat status {};
    const bool exists = ::stat(target.c_str(), &status) == 0;
    if (exists && !S_ISREG(status.st_mode)) {
        // A device, pipe or terminal: nothing to replace.
        entry->stream.open(path, std::ios::binary | std::ios::trunc);
    } else {
        std::string name;
        // Being in the target's folder lets Commit put the file in place by a rename, which cannot
        // move a file from one file system to another.
        const int fd = CreateTemporaryBeside(target.string(), name);
        if (fd >= 0) {
            entry->tempPath = name;
            entry->finalPath = target.string();
            // Through the descriptor: the name could be replaced meanwhile, the file cannot.
            entry->stream.open("/proc/self/fd/" + std::to_string(fd),
                               std::ios::binary | std::ios::trunc);
            ::close(fd);
        }
    }
    // Catches every way to fail: a device that does not open, no temporary file, or one whose
    // descriptor cannot be reopened. Only the last leaves a file behind, and as the entry is not
    // in the list yet, the destructor would not remove it.
    if (!entry->stream.is_open()) {
        if (!entry->tempPath.empty()) {
            ::unlink(entry->tempPath.c_str());
        }
        error = "cannot create " + path;
        return nullptr;
    }
    m_entries.push_back(std::move(entry));
    return &m_entries.back()->stream;
}

bool COutputFiles::Commit(std::string& error) {
    for (auto& entry : m_entries) {
        // Closing flushes what is still buffered, so a full disk may show only now. Errors of
        // earlier writes are still set in the stream and are caught by the same test. No rename
        // has happened yet, so a failure here leaves every replaceable target as it was.
        entry->stream.close();
        if (!entry->stream) {
            error = "cannot write " +
                    (entry->finalPath.empty() ? std::string("a file") : entry->finalPath);
            return false;
        }
    }
    while (!m_entries.empty()) {
        Entry& entry = *m_entries.front();
        if (!entry.tempPath.empty()) {
            // rename replaces an existing file in one step, so a reader sees either the old
            // content or the new. On failure this entry and those after it keep their tempPath for
            // the destructor.
            if (std::rename(entry.tempPath.c_str(), entry.finalPath.c_str()) != 0) {
                error = "cannot replace " + entry.finalPath;
                return false;
            }
            entry.tempPath.clear();
        }
        m_entries.pop_front();
    }
    return true;
}
