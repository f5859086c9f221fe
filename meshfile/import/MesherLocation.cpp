/*
 * Locates the import helper's executable by trying a short list of paths in order and returning
 * the first that may be run. The list is rebuilt on each call, so a helper installed later is
 * found without a restart. A path set for tests lives in one mutex-guarded state and replaces the
 * whole list instead of joining it.
 */
#include "MesherLocation.h"

#include <climits>
#include <mutex>
#include <unistd.h>
#include <vector>

namespace {

struct SMesherOverride {
    std::mutex mutex;
    std::string path;
};

SMesherOverride& Override() {
    static SMesherOverride state;
    return state;
}

// The link's target is not null-terminated by readlink, so the string is built from the returned
// length. An empty result makes FindMesher skip this place.
std::string ProgramDirectory() {
    char buffer[PATH_MAX];
    const ssize_t length = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (length <= 0) {
        return {};
    }
    const std::string program(buffer, std::size_t(length));
    const std::size_t slash = program.rfind('/');
    return slash == std::string::npos ? std::string() : program.substr(0, slash);
}

// Requiring a leading slash keeps the answer independent of the working directory.
bool IsExecutable(const std::string& path) {
    return !path.empty() && path.front() == '/' && ::access(path.c_str(), X_OK) == 0;
}

} // namespace

std::string FindMesher(std::string& message) {
    std::vector<std::string> places;
    {
        const std::lock_guard<std::mutex> lock(Override().mutex);
        if (!Override().path.empty()) {
            places.push_back(Override().path);
        }
    }
    if (places.empty()) {
        const std::string beside = ProgramDirectory();
        if (!beside.empty()) {
            places.push_back(beside + "/" + kMesherName);
        }
        places.push_back(std::string(GELVORA_INSTALL_BINDIR) + "/" + kMesherName);
        places.emplace_back(GELVORA_BUILT_MESHER);
    }
    for (const std::string& place : places) {
        if (IsExecutable(place)) {
            return place;
        }
    }
    // The list is never empty here, because the two built-in places are added whenever no override
    // is set. A single entry therefore means the override, and the message names its directory:
    // "/tmp/a/helper" gives "/tmp/a/".
    const std::string& last = places.back();
    message = std::string("the import helper ") + kMesherName +
              " was not found beside the program or in " +
              (places.size() == 1 ? last.substr(0, last.rfind('/') + 1)
                                  : std::string(GELVORA_INSTALL_BINDIR));
    return {};
}

void SetMesherPathForTesting(std::string path) {
    const std::lock_guard<std::mutex> lock(Override().mutex);
    Override().path = std::move(path);
}
