// A stand-in for the import helper, so that the supervision can be tested on
// outcomes, crashes and hangs that the real libraries give only by chance,
// and on a helper that keeps to no limit:
//   fake-mesher TASK <parent pid> <memory limit>
// The echo tasks hand a packed outcome on standard input straight back, raw
// hands back any bytes; hang writes its pid to the descriptor named on
// standard input and waits, and so does a child it starts for grandchild;
// hog takes memory until it is stopped; zeros writes zeros without end, and
// flood a header of this version that announces the number of bytes on
// standard input, then zeros without end.
#include "meshfile/import/MesherPipe.h"

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <iterator>
#include <string>
#include <string_view>
#include <sys/prctl.h>
#include <unistd.h>
#include <vector>

namespace {

[[noreturn]] void WriteZerosForever() {
    const std::string zeros(65536, '\0');
    for (;;) {
        if (!WriteAllBytes(STDOUT_FILENO, zeros)) {
            std::_Exit(1);
        }
    }
}

[[noreturn]] void TellAndWait(const std::string& input) {
    const pid_t self = ::getpid();
    (void)!::write(std::stoi(input), &self, sizeof self);
    for (;;) {
        ::pause();
    }
}

template <typename Mesh> int Echo(const std::string& input) {
    ReadOutcome<Mesh> outcome;
    if (!UnpackOutcome(input, outcome)) {
        return 1;
    }
    const std::string bytes = PackOutcome(outcome);
    return ::write(STDOUT_FILENO, bytes.data(), bytes.size()) == ssize_t(bytes.size()) ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        return 2;
    }
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (std::to_string(::getppid()) != argv[2]) {
        return 1;
    }
    const std::string input{std::istreambuf_iterator<char>(std::cin),
                            std::istreambuf_iterator<char>()};
    const std::string_view task = argv[1];
    if (task == "echo-surface") {
        return Echo<TriangleSurface>(input);
    }
    if (task == "echo-volume") {
        return Echo<VolumeMesh>(input);
    }
    if (task == "abort") {
        std::abort();
    }
    if (task == "raw") {
        return WriteAllBytes(STDOUT_FILENO, input) ? 0 : 1;
    }
    if (task == "hang") {
        TellAndWait(input);
    }
    if (task == "grandchild") {
        if (::fork() == 0) {
            TellAndWait(input);
        }
        for (;;) {
            ::pause();
        }
    }
    if (task == "hog") {
        // Touched pages, a few MiB at a time; at most 4 GiB should the watch fail.
        std::vector<std::vector<char>> held;
        for (int i = 0; i < 1024; ++i) {
            held.emplace_back(std::size_t{4} << 20, char(i));
            ::usleep(1000);
        }
        for (;;) {
            ::pause();
        }
    }
    if (task == "zeros") {
        WriteZerosForever();
    }
    if (task == "flood") {
        std::string header(kOutcomeHeaderBytes, '\0');
        const std::uint64_t length = std::stoull(input);
        std::memcpy(header.data(), &kMesherPipeVersion, sizeof kMesherPipeVersion);
        std::memcpy(header.data() + sizeof kMesherPipeVersion, &length, sizeof length);
        if (!WriteAllBytes(STDOUT_FILENO, header)) {
            return 1;
        }
        WriteZerosForever();
    }
    return 1;
}
