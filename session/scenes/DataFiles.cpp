/*
 * Finds a data file by trying the name as given, then the install directory, the relocated share
 * directory and the executable's own directory; the first regular file wins.
 */
#include "session/scenes/DataFiles.h"

#include <filesystem>
#include <system_error>

namespace {

bool IsFile(const std::filesystem::path& path) {
    // With an error_code, a path that cannot be examined counts as no file instead of throwing.
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

} // namespace

std::string InstalledDataDir() {
    return GELVORA_DATA_DIR;
}

std::string FindDataFile(const std::string& name, const std::string& executableDir,
                         const std::string& installDataDir) {
    if (IsFile(name)) {
        return name;
    }
    // An installed tree moved to another prefix keeps its data at ../share/gelvora.
    const std::string relocatedDataDir =
        executableDir.empty()
            ? std::string()
            : (std::filesystem::path(executableDir) / ".." / "share" / "gelvora").string();
    for (const std::string& dir : {installDataDir, relocatedDataDir, executableDir}) {
        if (dir.empty()) {
            continue;
        }
        const std::filesystem::path candidate = std::filesystem::path(dir) / name;
        if (IsFile(candidate)) {
            return candidate.string();
        }
    }
    // A miss returns the name unchanged, so callers cannot detect it from the result.
    return name;
}
