#include "CommandLine.h"

#include "ExitStatus.h"
#include "Options.h"
#include "Simulation.h"

#include <ostream>

int RunCommandLine(std::span<const std::string> args, std::ostream& out, std::ostream& err,
                   bool errIsTerminal) {
    const ParsedCommandLine parsed = ParseCommandLine(args);
    if (parsed.help) {
        PrintUsage(out);
        return kExitOk;
    }
    if (!parsed.error.empty()) {
        err << "gelvora-sim: " << parsed.error << '\n';
        return kExitUsage;
    }
    return RunSimulation(parsed.options, out, err, errIsTerminal);
}
