// gelvora-mesher: the import helper. The only program that links Assimp and,
// through the Gmsh module it loads for a fill (GmshModule.h), Gmsh; the
// importer starts it once per surface read or fill (IsolatedRead.h).
//   gelvora-mesher read|fill <parent pid>
// reads one packed job (MesherPipe.h) from standard input to its end and
// writes the packed outcome to standard output. It dies with the thread that
// started it.
#include "AssimpRead.h"
#include "GmshModule.h"
#include "meshfile/import/MesherPipe.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <dlfcn.h>
#include <string>
#include <string_view>
#include <sys/prctl.h>
#include <unistd.h>

namespace {

std::string ReadAll(int fd) {
    std::string bytes;
    char buffer[65536];
    while (true) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            return bytes;
        }
        bytes.append(buffer, std::size_t(got));
    }
}

template <typename Mesh> ReadOutcome<Mesh> Failure(const std::string& message) {
    ReadOutcome<Mesh> outcome;
    outcome.failed = true;
    outcome.failure.message = message;
    return outcome;
}

// The Gmsh module beside the helper, else in the module folder of the
// install the helper is in, else in that of the configured install: fixed
// places only.
ReadOutcome<VolumeMesh> FillInModule(const SurfaceFillJob& job) {
    char self[PATH_MAX];
    const ssize_t length = ::readlink("/proc/self/exe", self, sizeof self - 1);
    std::string beside = length > 0 ? std::string(self, std::size_t(length)) : std::string();
    beside = beside.substr(0, beside.rfind('/') + 1);
    void* module = nullptr;
    for (const std::string& folder : {beside, beside + "../" + GELVORA_GMSH_MODULE_SUBDIR + "/",
                                      std::string(GELVORA_GMSH_MODULE_DIR) + "/"}) {
        const std::string path = folder + kGmshModuleName;
        if (!folder.empty() && folder.front() == '/' && ::access(path.c_str(), R_OK) == 0) {
            module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
            if (module == nullptr) {
                const char* reason = ::dlerror();
                return Failure<VolumeMesh>(std::string("Gmsh could not be loaded: ") +
                                           (reason != nullptr ? reason : path.c_str()));
            }
            break;
        }
    }
    if (module == nullptr) {
        return Failure<VolumeMesh>(std::string("Gmsh could not be loaded: ") + kGmshModuleName +
                                   " was not found beside the helper or in " +
                                   GELVORA_GMSH_MODULE_DIR);
    }
    const auto fill = reinterpret_cast<FillWithGmshEntry>(::dlsym(module, kGmshModuleEntry));
    if (fill == nullptr) {
        return Failure<VolumeMesh>(std::string("Gmsh could not be loaded: ") + kGmshModuleName +
                                   " has no fill");
    }
    ReadOutcome<VolumeMesh> outcome;
    fill(&job, &outcome);
    return outcome; // the module stays loaded: the process ends next
}

// The packed outcome of one job, or an empty text for a job it cannot read.
std::string Run(std::string_view task, const std::string& input) {
    if (task == kMesherReadTask) {
        SurfaceReadJob job;
        if (!UnpackJob(input, job)) {
            return {};
        }
        try {
            return PackOutcome(ReadWithAssimp(job.bytes, job.extension));
        } catch (...) {
            return PackOutcome(Failure<TriangleSurface>("Assimp gave up (out of memory?)"));
        }
    }
    if (task == kMesherFillTask) {
        SurfaceFillJob job;
        if (!UnpackJob(input, job)) {
            return {};
        }
        try {
            return PackOutcome(FillInModule(job));
        } catch (...) {
            return PackOutcome(Failure<VolumeMesh>("Gmsh gave up (out of memory?)"));
        }
    }
    return {};
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        return 2;
    }
    // Ends with the thread that started it instead of working on alone.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (std::to_string(::getppid()) != argv[2]) {
        return 1;
    }
    const std::string output = Run(argv[1], ReadAll(STDIN_FILENO));
    if (output.empty() || !WriteAllBytes(STDOUT_FILENO, output)) {
        return 1;
    }
    std::_Exit(0); // no destructors, no leak check: the memory goes with the process
}
