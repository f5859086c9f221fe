/*
 * Carries one run from options to exit status: it builds the scene, checks the node indices,
 * applies the loads, opens the output and then steps the mesh. After a step the time is advanced,
 * the energy row is written, the nodes are tested for non-finite values and, when due, the state
 * is written. The output is opened only after the scene and indices have passed, so an earlier
 * failure leaves an existing output file untouched.
 */
#include "Simulation.h"

#include "EnergyLog.h"
#include "ExitStatus.h"
#include "MeshSetup.h"
#include "Progress.h"
#include "StateWriter.h"
#include "network/Energy.h"
#include "network/Mesh.h"

#include <fstream>
#include <ostream>

namespace {

constexpr char kProgram[] = "gelvora-sim: ";

// Where the states go: a series of files, the named file, or `out`.
struct Output {
    // Declared before `writer` and so destroyed after it, as the writer may be built on this
    // stream.
    std::ofstream file;
    std::unique_ptr<CStateWriter> writer;
    std::string error;
};

void OpenOutput(const SimOptions& options, std::ostream& out, Output& output) {
    // A VTK run without an interval yields a single state and takes the stream path below.
    if (options.format == OutputFormat::Vtk && options.every > 0) {
        output.writer = MakeVtkSeriesWriter(options.outPath);
        return;
    }
    if (options.outPath.empty()) {
        output.writer = MakeStreamWriter(options.format, out, "standard output");
        return;
    }
    output.file.open(options.outPath, std::ios::binary | std::ios::trunc);
    if (!output.file) {
        output.error = "cannot create " + options.outPath;
        return;
    }
    output.writer = MakeStreamWriter(options.format, output.file, options.outPath);
}

void StepOnce(const Scene& scene) {
    const SimulationParameters& p = scene.parameters;
    if (scene.floorHeight) {
        scene.mesh->StepWithFloor(p.timeIncrement, p.minNodeForce, *scene.floorHeight);
    } else {
        scene.mesh->Step(p.timeIncrement, p.minNodeForce);
    }
}

} // namespace

int RunSimulation(const SimOptions& options, std::ostream& out, std::ostream& err,
                  const RunEnvironment& environment) {
    const Scene scene = BuildScene(options, environment.executableDir);
    if (!scene.mesh) {
        err << scene.error << '\n';
        return kExitFailure;
    }
    CMesh* const mesh = scene.mesh.get();
    if (std::string error = CheckNodeIndices(options, mesh->m_nodeCount); !error.empty()) {
        err << kProgram << error << '\n';
        return kExitUsage;
    }
    ApplyLoads(options, *mesh);
    mesh->SetStepThreads(static_cast<int>(options.threads));

    Output output;
    OpenOutput(options, out, output);
    if (!output.writer) {
        err << kProgram << output.error << '\n';
        return kExitFailure;
    }
    CStateWriter& writer = *output.writer;
    const auto fail = [&] {
        err << kProgram << writer.Error() << '\n';
        return kExitFailure;
    };

    // The running float sum of the increments, as the window keeps it.
    float time = scene.time;
    std::int64_t step = 0;
    // -1 matches no step, so a run of 0 steps without an interval still gets its state written at
    // the end.
    std::int64_t lastWritten = -1;

    std::optional<CEnergyLog> energyLog;
    if (!options.energyPath.empty()) {
        energyLog.emplace();
        if (!energyLog->Open(options.energyPath) ||
            !energyLog->Write(step, time, ComputeEnergy(*mesh))) {
            err << kProgram << energyLog->Error() << '\n';
            return kExitFailure;
        }
    }
    // Reads step and time by reference, so it must be called after both have advanced.
    const auto logEnergy = [&] {
        if (energyLog && !energyLog->Write(step, time, ComputeEnergy(*mesh))) {
            err << kProgram << energyLog->Error() << '\n';
            return false;
        }
        return true;
    };
    if (options.every > 0) {
        if (!writer.Write(0, time, *mesh)) {
            return fail();
        }
        lastWritten = 0;
    }

    CProgress progress(err, environment.errIsTerminal, options.steps);
    // A demonstration's own steps can already have gone non-finite; such a scene is not stepped.
    std::optional<std::int32_t> badNode = FirstNonFiniteNode(*mesh);
    while (!badNode && step < options.steps) {
        StepOnce(scene);
        ++step;
        time += scene.parameters.timeIncrement;
        progress.Update(step);
        if (!logEnergy()) {
            progress.Finish(step);
            return kExitFailure;
        }
        badNode = FirstNonFiniteNode(*mesh);
        // Leaving before the periodic write loses no state: lastWritten then differs from step, so
        // the write after the loop stores this one. With an interval of 10 and 25 steps, states 0,
        // 10, 20 and 25 are written; with 20 steps, the last one is not written twice.
        if (badNode) {
            break;
        }
        if (options.every > 0 && step % options.every == 0) {
            if (!writer.Write(step, time, *mesh)) {
                progress.Finish(step);
                return fail();
            }
            lastWritten = step;
        }
    }
    progress.Finish(step);

    // The final (or last computed) state is always written.
    if (lastWritten != step && !writer.Write(step, time, *mesh)) {
        return fail();
    }
    if (!writer.Finish()) {
        return fail();
    }
    if (energyLog && !energyLog->Finish()) {
        err << kProgram << energyLog->Error() << '\n';
        return kExitFailure;
    }
    // Tested after the outputs are finished, so they include the state of the bad step, and a
    // write failure takes precedence over kExitUnstable.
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
