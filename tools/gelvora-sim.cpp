#include "sim/CommandLine.h"
#include "sim/ExitStatus.h"

#include <iostream>
#include <new>
#include <string>
#include <unistd.h>
#include <vector>

int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
    const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    try {
        return RunCommandLine(args, std::cout, std::cerr, isatty(STDERR_FILENO) != 0);
    } catch (const std::bad_alloc&) {
        std::cerr << "gelvora-sim: out of memory\n";
        return kExitFailure;
    }
}
