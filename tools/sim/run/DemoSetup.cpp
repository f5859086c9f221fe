/*
 * Runs a demonstration's set-up on a host that lives only for the call, then carries the result
 * out in a DemoOutcome. The gall-bladder scenes must first find their mesh file and can fail,
 * which shows as a non-empty error. The parameters and the time are copied from the host's session
 * in either case, while the mesh leaves it only when there is no error.
 */
#include "tools/sim/run/DemoSetup.h"

#include "session/scenes/DataFiles.h"
#include "session/scenes/Demonstrations.h"
#include "tools/sim/run/RunnerDemoHost.h"

#include <filesystem>
#include <system_error>

namespace {

// Sets up a gall-bladder scene; the outcome's error says why it could not be.
void SetUpGallBladder(CRunnerDemoHost& host, const char* fileName, const std::string& executableDir,
                      DemoOutcome& outcome) {
    const std::string path = FindDataFile(fileName, executableDir);
    std::error_code unreadable;
    // The error_code overload reports a failed query as false instead of throwing, and a directory
    // of that name is refused too.
    if (!std::filesystem::is_regular_file(path, unreadable)) {
        outcome.error = "gelvora-sim: " + std::string(fileName) +
                        ": not found in the working directory, " + InstalledDataDir() +
                        (executableDir.empty() ? std::string() : " or " + executableDir);
        return;
    }
    const GallBladderOutcome result = SetUpGallBladderDemo(host, path);
    // The open error is tested first: a reader error leaves an empty mesh behind, and its own
    // message says more than a node count.
    if (!host.OpenError().empty()) {
        outcome.error = host.OpenError();
    } else if (result == GallBladderOutcome::TooFewNodes) {
        outcome.error = path + ": the demonstration needs a mesh of at least " +
                        std::to_string(kGallBladderMinNodes) + " nodes";
    }
}

} // namespace

DemoOutcome SetUpDemo(Demonstration scene, const SimulationParameters& parameters,
                      const std::string& executableDir) {
    CRunnerDemoHost host(parameters);
    DemoOutcome outcome;
    switch (scene) {
    case Demonstration::Rotation:
        RunRotationDemo(host);
        break;
    case Demonstration::Crash:
        SetUpCrashDemo(host);
        break;
    case Demonstration::FullGallBladder:
        SetUpGallBladder(host, kFullGallBladderFile, executableDir, outcome);
        break;
    case Demonstration::EmptyGallBladder:
        SetUpGallBladder(host, kEmptyGallBladderFile, executableDir, outcome);
        break;
    }
    CSession& session = host.Session();
    outcome.parameters = session.Parameters();
    outcome.time = session.SimulationTime();
    // Keeps the rule callers test: the mesh stays null whenever error is set.
    if (outcome.error.empty()) {
        outcome.mesh = session.ReleaseMesh();
    }
    return outcome;
}
