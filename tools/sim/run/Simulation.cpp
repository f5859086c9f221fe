#include "tools/sim/run/Simulation.h"

#include "meshfile/state/StateFile.h"
#include "network/Mesh.h"
#include "network/integrate/StabilityEstimate.h"
#include "network/step/StepPass.h"
#include "session/Interruption.h"
#include "session/Session.h"
#include "tools/sim/checks/ExitStatus.h"
#include "tools/sim/outputfiles/OutputFiles.h"
#include "tools/sim/run/CompareRun.h"
#include "tools/sim/run/MeshSetup.h"
#include "tools/sim/run/Progress.h"
#include "tools/sim/run/ReplayRun.h"
#include "tools/sim/run/SpringRemover.h"
#include "tools/sim/run/SurfaceExport.h"
#include "tools/sim/writers/EnergyWriter.h"
#include "tools/sim/writers/FloatFormat.h"
#include "tools/sim/writers/StateWriter.h"

#include <cmath>
#include <ostream>

namespace {

constexpr char kProgram[] = "gelvora-sim: ";

// A writer and why it could not be made.
struct Output {
    std::unique_ptr<CStateWriter> writer;
    std::string error;
};

// Creates the file at `path` among `files` and a writer into it, made by make(stream, path).
template <typename MakeWriter>
void OpenFile(COutputFiles& files, const std::string& path, Output& output, MakeWriter make) {
    if (std::ostream* file = files.Create(path, output.error)) {
        output.writer = make(*file, path);
    }
}

// Where the states go: a series of files, the named file, or `out`.
void OpenOutput(const SimOptions& options, std::ostream& out, COutputFiles& files, Output& output) {
    if (options.format == OutputFormat::Vtk && options.every > 0) {
        output.writer = MakeVtkSeriesWriter(options.outPath, files);
        return;
    }
    if (options.outPath.empty()) {
        output.writer = MakeStreamWriter(options.format, out, "standard output");
        return;
    }
    OpenFile(files, options.outPath, output, [&](std::ostream& file, const std::string& name) {
        return MakeStreamWriter(options.format, file, name);
    });
}

// --stable-step: the increment in seconds, "inf" when any increment is stable.
void PrintStableStep(const CMesh& mesh, const SimulationParameters& parameters, std::ostream& out) {
    const StabilityEstimate e = EstimateStability(mesh, parameters.integrator, parameters.drag);
    if (std::isinf(e.stableIncrement)) {
        out << "inf\n";
    } else {
        std::string text;
        AppendDouble(text, e.stableIncrement);
        out << text << '\n';
    }
}

} // namespace

int RunSimulation(const SimOptions& options, std::ostream& out, std::ostream& err,
                  const RunEnvironment& environment) {
    if (!options.replayPath.empty()) {
        return RunReplay(options, out, err);
    }
    if (options.compare && !options.stableStep) {
        return RunComparison(options, out, err, environment);
    }
    Scene scene = BuildScene(options, environment.executableDir);
    if (!scene.mesh) {
        err << scene.error << '\n';
        return kExitFailure;
    }
    // The passes run as the window runs them.
    CSession session{CSession::StartCopy::None}; // a run never resets
    if (std::string error = SetUpRun(scene, options, session); !error.empty()) {
        err << kProgram << error << '\n';
        return kExitUsage;
    }
    // The writers read the mesh between passes: this thread is the only one.
    CMesh* const mesh = session.Mesh();
    if (options.stableStep) {
        PrintStableStep(*mesh, session.Parameters(), out);
        return kExitOk;
    }

    // Every file is written under a temporary name until the run has succeeded.
    COutputFiles files;
    Output output;
    OpenOutput(options, out, files, output);
    if (!output.writer) {
        err << kProgram << output.error << '\n';
        return kExitFailure;
    }
    CStateWriter& writer = *output.writer;
    writer.SetBodies(session.Bodies());
    const auto fail = [&](const CStateWriter& failed) {
        err << kProgram << failed.Error() << '\n';
        return kExitFailure;
    };

    // The running float sum of the increments, as the window keeps it.
    float time = session.SimulationTime();
    std::int64_t step = 0;
    std::int64_t lastWritten = -1;

    // The states and energies written for a step show its removals done.
    CSpringRemover remover(options, session.Parameters().tearStrain);
    remover.BeforeFirstStep(session);
    TakeHold(options, session);

    // --energy: a row for step 0 and after every step.
    Output energy;
    if (!options.energyPath.empty()) {
        OpenFile(files, options.energyPath, energy,
                 [&](std::ostream& file, const std::string& name) {
                     return std::make_unique<CEnergyWriter>(
                         file, name, session.Parameters().gravity, mesh->Elastic() != nullptr);
                 });
        if (!energy.writer) {
            err << kProgram << energy.error << '\n';
            return kExitFailure;
        }
        if (!energy.writer->Write(step, time, *mesh)) {
            return fail(*energy.writer);
        }
    }
    if (options.every > 0) {
        if (!writer.Write(0, time, *mesh)) {
            return fail(writer);
        }
        lastWritten = 0;
    }

    CProgress progress(err, environment.errIsTerminal, options.steps);
    // A demonstration's own steps can already have gone non-finite; such a scene is not stepped.
    std::optional<std::int32_t> badNode = FirstNonFiniteNode(*mesh);
    while (!badNode && step < options.steps) {
        if (Interrupted()) {
            // The files of the run go with it (COutputFiles).
            progress.Finish(step);
            err << kProgram << "interrupted after step " << step << "; no file was written\n";
            return kExitFailure;
        }
        const CSession::PassResult pass = session.RunPass();
        ++step;
        remover.AfterPass(session, step, pass.springsTorn);
        time = session.SimulationTime();
        progress.Update(step);
        if (energy.writer && !energy.writer->Write(step, time, *mesh)) {
            progress.Finish(step);
            return fail(*energy.writer);
        }
        if (!pass.stable) {
            badNode = FirstNonFiniteNode(*mesh);
        }
        if (badNode) {
            break;
        }
        if (options.every > 0 && step % options.every == 0) {
            if (!writer.Write(step, time, *mesh)) {
                progress.Finish(step);
                return fail(writer);
            }
            lastWritten = step;
        }
    }
    progress.Finish(step);
    if (remover.Active()) {
        remover.WriteSummary(err);
        writer.ReportRemovals(remover.Removals());
    }

    // The final (or last computed) state is always written.
    if (lastWritten != step && !writer.Write(step, time, *mesh)) {
        return fail(writer);
    }
    if (!writer.Finish()) {
        return fail(writer);
    }
    if (energy.writer && !energy.writer->Finish()) {
        return fail(*energy.writer);
    }
    if (!options.saveStatePath.empty()) {
        const StateSettings settings{
            scene.parameters,  std::string(IntegratorName(scene.parameters.integrator)),
            scene.floorHeight, time,
            scene.textureFile, session.Bodies(),
            scene.nodeSize};
        std::string error;
        std::ostream* state = files.Create(options.saveStatePath, error);
        if (state == nullptr) {
            err << kProgram << error << '\n';
            return kExitFailure;
        }
        *state << FormatState(*mesh, settings);
    }
    if (!options.surfacePath.empty()) {
        std::string error;
        std::ostream* surface = files.Create(options.surfacePath, error);
        if (surface == nullptr) {
            err << kProgram << error << '\n';
            return kExitFailure;
        }
        WriteSurfaceObj(*surface, *mesh, session.Bodies());
    }
    if (std::string error; !files.Commit(error)) {
        err << kProgram << error << '\n';
        return kExitFailure;
    }
    if (badNode) {
        if (step == 0) {
            err << kProgram << "warning: node " << *badNode
                << " has a non-finite position or velocity after the set-up; not stepped\n";
        } else {
            err << kProgram << "warning: step " << step << " left node " << *badNode
                << " with a non-finite position or velocity; stopped after it\n";
        }
        return kExitUnstable;
    }
    return kExitOk;
}
