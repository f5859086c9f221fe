#pragma once

#include <iosfwd>
#include <list>
#include <memory>
#include <string>

// The files one run writes, each under a temporary name beside its final
// name until Commit renames them all into place. A run that fails before
// Commit leaves every existing file as it was and no half-written file under
// a final name: the temporary files go with this object.
//
// A name that resolves to something other than a regular file (/dev/null, a
// pipe, a terminal) is written directly, since it cannot be replaced. A
// symbolic link is followed: the file it names is replaced, not the link.
class COutputFiles {
public:
    COutputFiles();
    COutputFiles(const COutputFiles&) = delete;
    COutputFiles& operator=(const COutputFiles&) = delete;
    ~COutputFiles(); // removes what was not committed

    // A stream into the file that will become `path`; null with `error` set
    // ("cannot create PATH") when it cannot be made. The stream stays valid
    // for the life of this object.
    std::ostream* Create(const std::string& path, std::string& error);
    // Closes every file and renames each into place, in the order created.
    // False with `error` set at the first that fails (those before it are in
    // place; the rest are removed).
    bool Commit(std::string& error);

private:
    struct Entry;
    std::list<std::unique_ptr<Entry>> m_entries;
};
