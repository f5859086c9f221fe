// gelvora-mesher: the import helper. The only program that links Assimp and,
// through the Gmsh module it loads for a fill (GmshModule.h), Gmsh; the
// importer starts it once per surface read or fill (IsolatedRead.h).
//   gelvora-mesher read|fill <parent pid> <memory limit>
// reads one packed job (MesherPipe.h) from standard input to its end (a
// read's file on descriptor 3) and writes the packed outcome to standard
// output. It dies with the thread that started it, and keeps its address
// space within the limit (bytes, 0: none), so that running out of memory is
// a failed allocation it reports rather than the machine's trouble.
#include "AssimpRead.h"
#include "GmshModule.h"
#include "budget/MemoryBudget.h"
#include "meshfile/import/AnnouncedCounts.h"
#include "meshfile/import/MesherPipe.h"

#include <cerrno>
#include <charconv>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <dlfcn.h>
#include <new>
#include <string>
#include <string_view>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define GELVORA_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define GELVORA_SANITIZED 1
#endif
#endif

namespace {

std::uint64_t g_memoryLimit = 0;

// A sanitizer reserves terabytes of address space for its shadow: under one
// the parent's watch of the resident memory is the limit.
void LimitAddressSpace(std::uint64_t bytes) {
#ifndef GELVORA_SANITIZED
    if (bytes != 0) {
        const rlimit limit{bytes, bytes};
        ::setrlimit(RLIMIT_AS, &limit);
    }
#else
    (void)bytes;
#endif
}

std::string OutOfMemory(const char* library) {
    return std::string(library) + " ran out of memory (the import helper's limit is " +
           DescribeBytes(g_memoryLimit) + ")";
}

// The file on descriptor 3, mapped read-only; empty when there is none.
std::string_view MapData() {
    struct stat status {};
    if (::fstat(kMesherDataDescriptor, &status) != 0 || status.st_size <= 0) {
        return {};
    }
    void* bytes = ::mmap(nullptr, std::size_t(status.st_size), PROT_READ, MAP_PRIVATE,
                         kMesherDataDescriptor, 0);
    if (bytes == MAP_FAILED) {
        return {};
    }
    return {static_cast<const char*>(bytes), std::size_t(status.st_size)};
}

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

constexpr const char* kUnreadableJob =
    "the import helper could not read its job (is it of another build than the program?)";

// The libraries turn exceptions of their parts into their error texts.
template <typename Mesh>
ReadOutcome<Mesh> NamingMemory(ReadOutcome<Mesh> outcome, const char* library) {
    if (outcome.failed && outcome.failure.message.find("bad_alloc") != std::string::npos) {
        outcome.failure.message = OutOfMemory(library);
    }
    return outcome;
}

ReadOutcome<TriangleSurface> Read(const SurfaceReadJob& job) {
    const std::string_view bytes = MapData();
    const std::string refused = CheckAnnouncedCounts(bytes, job.extension, g_memoryLimit);
    if (!refused.empty()) {
        return Failure<TriangleSurface>(refused);
    }
    return NamingMemory(ReadWithAssimp(bytes, job.extension), "Assimp");
}

// The packed outcome of one job, or an empty text for a task it does not know.
std::string Run(std::string_view task, const std::string& input) {
    if (task == kMesherReadTask) {
        SurfaceReadJob job;
        if (!UnpackJob(input, job)) {
            return PackOutcome(Failure<TriangleSurface>(kUnreadableJob));
        }
        try {
            return PackOutcome(Read(job));
        } catch (const std::bad_alloc&) {
            return PackOutcome(Failure<TriangleSurface>(OutOfMemory("Assimp")));
        } catch (...) {
            return PackOutcome(Failure<TriangleSurface>("Assimp gave up on this file"));
        }
    }
    if (task == kMesherFillTask) {
        SurfaceFillJob job;
        if (!UnpackJob(input, job)) {
            return PackOutcome(Failure<VolumeMesh>(kUnreadableJob));
        }
        try {
            return PackOutcome(NamingMemory(FillInModule(job), "Gmsh"));
        } catch (const std::bad_alloc&) {
            return PackOutcome(Failure<VolumeMesh>(OutOfMemory("Gmsh")));
        } catch (...) {
            return PackOutcome(Failure<VolumeMesh>("Gmsh gave up on this surface"));
        }
    }
    return {};
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        return 2;
    }
    // Ends with the thread that started it instead of working on alone.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (std::to_string(::getppid()) != argv[2]) {
        return 1;
    }
    const std::string_view limit = argv[3];
    if (std::from_chars(limit.data(), limit.data() + limit.size(), g_memoryLimit).ec !=
        std::errc{}) {
        return 2;
    }
    LimitAddressSpace(g_memoryLimit);
    std::string output;
    try {
        output = Run(argv[1], ReadAll(STDIN_FILENO));
    } catch (const std::bad_alloc&) {
        output = PackOutcome(Failure<TriangleSurface>(OutOfMemory("the import helper")));
    }
    if (output.empty() || !WriteAllBytes(STDOUT_FILENO, output)) {
        return 1;
    }
    std::_Exit(0); // no destructors, no leak check: the memory goes with the process
}
