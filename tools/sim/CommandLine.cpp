/*
 * Turns the parsed arguments into one action and its exit status. Help is handled first, then a
 * parse error, and only then is a command chosen; simulation is what remains once mesh checking
 * and bitmap decoding have returned. Mesh messages go to the error stream only from that point
 * until the function returns.
 */
#include "CommandLine.h"

#include "ExitStatus.h"
#include "MeshCheck.h"
#include "Options.h"
#include "PpmExport.h"
#include "Simulation.h"
#include "meshfile/Messages.h"

#include <ostream>

namespace {

// Routes the mesh-file code's messages (for example a texture that cannot be
// loaded) to `err` while a command runs.
class CMessagesTo {
public:
    // The handler holds err by reference, so this object must not outlive the stream; the
    // destructor replaces it with an empty one.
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
    // Buffered output may fail only when flushed, so the stream is tested afterwards, and a
    // failure overrides the status passed in.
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
    switch (parsed.command) {
    case Command::CheckMeshes:
        return StatusAfterFlush(CheckMeshFiles(parsed.files, parsed.options.import,
                                               parsed.options.format == OutputFormat::Json, out,
                                               err),
                                out, err);
    // Both indices rely on the parser having delivered at least two files.
    case Command::DecodeBmp:
        return DecodeBmpToPpm(parsed.files[0], parsed.files[1], err);
    case Command::Simulate:
        break;
    }
    return RunSimulation(parsed.options, out, err, environment);
}
