/*
 * Finds out whether two outputs of a run would land on the same file, and words the message that
 * says so. Each path becomes an Identity, which is compared with those of the other outputs. When
 * a VTK series is written, each path is also tested against the members of that series, first by
 * reading a step number back out of the name and then, for a series that is not too long, by
 * device and inode. The file system is only read, so the answer holds for the files and links as
 * they are at the time of the call.
 */
#include "tools/sim/outputfiles/OutputConflicts.h"

#include "tools/sim/outputfiles/OutputPattern.h"
#include "tools/sim/writers/PvdCollection.h"

#include <cctype>
#include <filesystem>
#include <optional>
#include <sys/stat.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A series with more members than this is compared by name only.
constexpr std::int64_t kMembersCompared = 10000;

// One path seen in several ways. `node` and `special` are never both set; with neither, the file
// does not exist or could not be examined, and just the two names are left to compare.
struct Identity {
    std::string resolved; // absolute, symbolic links of existing parts resolved
    std::string lexical;  // absolute, only "." and ".." removed
    std::optional<std::pair<dev_t, ino_t>> node; // an existing regular file
    bool special = false;                        // an existing device, pipe, ...
};

// Relative paths are taken from the current directory. File system errors are not reported: they
// only leave less to compare by.
Identity IdentityOf(const std::string& path) {
    std::error_code ignored;
    Identity identity;
    const fs::path absolute = fs::absolute(path, ignored);
    identity.lexical = absolute.lexically_normal().string();
    identity.resolved = fs::weakly_canonical(absolute, ignored).string();
    // A failed resolution gives an empty path, and two empty names would make unrelated files look
    // the same.
    if (identity.resolved.empty()) {
        identity.resolved = identity.lexical;
    }
    struct stat status {};
    // stat follows symbolic links, so a link and the file it names get the same device and inode.
    if (::stat(path.c_str(), &status) == 0) {
        if (S_ISREG(status.st_mode)) {
            identity.node = std::pair{status.st_dev, status.st_ino};
        } else {
            identity.special = true;
        }
    }
    return identity;
}

bool SameFile(const Identity& a, const Identity& b) {
    if (a.special || b.special) {
        return false;
    }
    // When both files exist, device and inode decide alone, so two hard links to one file match
    // under unlike names. When one is still missing, agreement in either form of the name is
    // enough.
    if (a.node && b.node) {
        return *a.node == *b.node;
    }
    return a.resolved == b.resolved || a.lexical == b.lexical;
}

// The steps whose states a series writes: 0, every K-th, and the last.
bool IsWrittenStep(const SimOptions& options, std::int64_t step) {
    // With 25 steps and every 10, the steps written are 0, 10, 20 and 25. `every` must be above 0,
    // as the remainder is undefined for 0; CheckDistinctOutputs comes here only for a series,
    // which ensures it.
    return step >= 0 && step <= options.steps &&
           (step % options.every == 0 || step == options.steps);
}

// The step whose member of `pattern` is `name`, when it is one.
std::optional<std::int64_t> MemberStep(const std::string& pattern, const std::string& name) {
    const std::size_t marker = pattern.find("%d");
    // The text before the first %d, with any %% in it, expands to itself.
    const std::string prefix = ExpandOutputPattern(pattern.substr(0, marker), "");
    if (marker == std::string::npos || name.compare(0, prefix.size(), prefix) != 0) {
        return std::nullopt;
    }
    std::size_t end = prefix.size();
    // At most 18 digits are read, so the number fits in 64 bits and std::stoll cannot throw for
    // its range. The cast is needed because isdigit is undefined for negative values.
    while (end < name.size() && std::isdigit(static_cast<unsigned char>(name[end])) != 0 &&
           end - prefix.size() < 18) {
        ++end;
    }
    if (end == prefix.size()) {
        return std::nullopt;
    }
    const std::int64_t step = std::stoll(name.substr(prefix.size(), end - prefix.size()));
    // Expanding the step again checks the rest of the name. For "s%d.vtu", "s12.vtu" gives 12 and
    // expands to itself, while "s012.vtu" also gives 12 but expands to "s12.vtu" and is turned
    // down.
    if (ExpandOutputPattern(pattern, step) != name) {
        return std::nullopt;
    }
    return step;
}

// The pattern as absolute paths in both forms, where its folder holds no %d.
std::vector<std::string> PatternForms(const std::string& pattern) {
    std::error_code ignored;
    const fs::path absolute = fs::absolute(pattern, ignored).lexically_normal();
    std::vector<std::string> forms = {absolute.string()};
    // A folder with a '%' in it gets its real name only on expansion, so there is nothing on disk
    // to resolve yet and the lexical form stands alone. The file name is joined on unresolved for
    // the same reason.
    if (absolute.parent_path().string().find('%') == std::string::npos) {
        const fs::path folder = fs::weakly_canonical(absolute.parent_path(), ignored);
        if (!folder.empty()) {
            forms.push_back((folder / absolute.filename()).string());
        }
    }
    return forms;
}

// True when `file` is a member of the series that the run writes.
bool IsSeriesMember(const SimOptions& options, const Identity& file) {
    if (file.special) {
        return false;
    }
    // Both forms of the pattern are tried against both forms of the name, so a link in the folder
    // part of either one does not hide a match. A name whose step the run does not write is no
    // conflict: step 7 with every 5, for instance, unless 7 is the last.
    for (const std::string& form : PatternForms(options.outPath)) {
        for (const std::string* name : {&file.resolved, &file.lexical}) {
            const auto step = MemberStep(form, *name);
            if (step && IsWrittenStep(options, *step)) {
                return true;
            }
        }
    }
    // A file that does not exist has no inode to look for. The limit bounds the file system calls,
    // since every member is examined: 1000000 steps with every 10 make 100000 intervals, so names
    // alone decide there.
    if (!file.node || options.steps / options.every > kMembersCompared) {
        return false;
    }
    const auto sameAsMember = [&](std::int64_t step) {
        const Identity member = IdentityOf(ExpandOutputPattern(options.outPath, step));
        return member.node && *member.node == *file.node;
    };
    for (std::int64_t step = 0; step <= options.steps; step += options.every) {
        if (sameAsMember(step)) {
            return true;
        }
    }
    // The loop above visits multiples of `every` only; with 25 steps and every 10 it ends at 20,
    // and step 25 is tested here.
    if (options.steps % options.every != 0 && sameAsMember(options.steps)) {
        return true;
    }
    return false;
}

} // namespace

// Reports the first conflict found and stops there. An output whose path is empty takes no part.
std::string CheckDistinctOutputs(const SimOptions& options) {
    struct Named {
        const char* option;
        std::string path;
    };
    std::vector<Named> files;
    const bool series = options.format == OutputFormat::Vtk && options.every > 0;
    // In a series the value of --out is a pattern and not a file, so the collection file takes its
    // place in the list, and the members are left to IsSeriesMember.
    if (series) {
        files.push_back({"the collection of --out", CollectionPathForPattern(options.outPath)});
    } else if (!options.outPath.empty()) {
        files.push_back({"--out", options.outPath});
    }
    if (!options.energyPath.empty()) {
        files.push_back({"--energy", options.energyPath});
    }
    if (!options.surfacePath.empty()) {
        files.push_back({"--surface-out", options.surfacePath});
    }
    // Runs parallel to `files`: the same index means the same output. Each path is looked up once
    // here rather than once per pair.
    std::vector<Identity> identities;
    identities.reserve(files.size());
    for (const Named& file : files) {
        identities.push_back(IdentityOf(file.path));
    }
    for (std::size_t a = 0; a < files.size(); ++a) {
        if (series && IsSeriesMember(options, identities[a])) {
            return "the series of --out and " + std::string(files[a].option) + " both write " +
                   files[a].path;
        }
        // Starting after `a` compares each pair once and never a file with itself.
        for (std::size_t b = a + 1; b < files.size(); ++b) {
            if (SameFile(identities[a], identities[b])) {
                return std::string(files[a].option) + " and " + files[b].option + " both write " +
                       files[b].path;
            }
        }
    }
    return {};
}
