#include "tools/sim/options/CommandLine.h"

#include "budget/MemoryBudget.h"
#include "meshfile/Messages.h"
#include "session/Interruption.h"
#include "tools/sim/checks/ExitStatus.h"
#include "tools/sim/checks/MeshCheck.h"
#include "tools/sim/options/Options.h"
#include "tools/sim/outputfiles/OutputConflicts.h"
#include "tools/sim/run/Simulation.h"
#include "tools/sim/writers/PpmExport.h"

#include <algorithm>
#include <cstdint>
#include <ostream>

namespace {

// Routes the mesh-file code's messages (for example a texture that cannot be
// loaded) to `err` while a command runs.
class CMessagesTo {
public:
    explicit CMessagesTo(std::ostream& err) {
        InstallMessageHandler([&err](const std::string&, const std::string& text) {
            err << "gelvora-sim: " << text << '\n';
        });
    }
    ~CMessagesTo() { InstallMessageHandler({}); }
    CMessagesTo(const CMessagesTo&) = delete;
    CMessagesTo& operator=(const CMessagesTo&) = delete;
};

// A full disk or a closed pipe must not pass for success.
int StatusAfterFlush(int status, std::ostream& out, std::ostream& err) {
    out.flush();
    if (!out) {
        err << "gelvora-sim: cannot write standard output\n";
        return kExitFailure;
    }
    return status;
}

} // namespace

int RunCommandLine(std::span<const std::string> args, std::ostream& out, std::ostream& err,
                   const RunEnvironment& environment) {
    const ParsedCommandLine parsed = ParseCommandLine(args);
    if (parsed.help) {
        PrintUsage(out);
        return StatusAfterFlush(kExitOk, out, err);
    }
    if (!parsed.error.empty()) {
        err << "gelvora-sim: " << parsed.error << '\n';
        return kExitUsage;
    }
    const CMessagesTo messages(err);
    const CBudgetCap budget(parsed.options.maxMemory);
    switch (parsed.command) {
    case Command::CheckMeshes: {
        // An interruption stops an import in its helper too.
        ImportSettings import = parsed.options.import;
        import.cancel = &InterruptedFlag();
        return StatusAfterFlush(CheckMeshFiles(parsed.files, import,
                                               parsed.options.format == OutputFormat::Json, out,
                                               err),
                                out, err);
    }
    case Command::DecodeBmp:
        return DecodeBmpToPpm(parsed.files[0], parsed.files[1], err);
    case Command::Simulate:
        break;
    }
    // Two outputs into one file would tear each other's rows.
    if (std::string error = CheckDistinctOutputs(parsed.options); !error.empty()) {
        err << "gelvora-sim: " << error << '\n';
        return kExitUsage;
    }
    return RunSimulation(parsed.options, out, err, environment);
}
