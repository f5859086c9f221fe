// A stand-in for the import helper, so that the supervision can be tested on
// outcomes, crashes and hangs that the real libraries give only by chance:
//   fake-mesher echo-surface|echo-volume|abort|hang <parent pid>
// The echo tasks hand a packed outcome on standard input straight back;
// hang writes its pid to the descriptor named on standard input and waits.
#include "meshfile/import/MesherPipe.h"

#include <csignal>
#include <cstdlib>
#include <iostream>
#include <iterator>
#include <string>
#include <string_view>
#include <sys/prctl.h>
#include <unistd.h>

namespace {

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
    if (argc != 3) {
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
    if (task == "hang") {
        const pid_t self = ::getpid();
        (void)!::write(std::stoi(input), &self, sizeof self);
        for (;;) {
            ::pause();
        }
    }
    return 1;
}
