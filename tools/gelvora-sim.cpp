#include "session/Interruption.h"
#include "tools/sim/checks/ExitStatus.h"
#include "tools/sim/options/CommandLine.h"
#include "tools/sim/options/TerminalSafeStream.h"

#include <filesystem>
#include <iostream>
#include <new>
#include <string>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace {

// The folder of the running program; empty when the system does not say.
std::string ExecutableDir() {
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string() : program.parent_path().string();
}

} // namespace

int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
    const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    CatchInterruptions();
    // Messages quote file names and file contents: no control byte reaches the terminal.
    CTerminalSafeBuffer safe(std::cerr.rdbuf());
    std::ostream err(&safe);
    err.setf(std::ios::unitbuf);
    int status = kExitFailure;
    try {
        const RunEnvironment environment{isatty(STDERR_FILENO) != 0, ExecutableDir()};
        status = RunCommandLine(args, std::cout, err, environment);
    } catch (const std::bad_alloc&) {
        err << "gelvora-sim: out of memory\n";
    }
    std::cout.flush();
    err.flush();
    EndByInterruption(); // after the run has removed what it had not finished
    return status;
}
