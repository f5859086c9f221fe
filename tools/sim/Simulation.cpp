#include "Simulation.h"

#include "ExitStatus.h"
#include "MeshSetup.h"
#include "Progress.h"
#include "StateWriter.h"
#include "network/Mesh.h"

#include <fstream>
#include <ostream>

namespace {

constexpr char kProgram[] = "gelvora-sim: ";

// Where the states go: a series of files, the named file, or `out`.
struct Output {
    std::ofstream file;
    std::unique_ptr<CStateWriter> writer;
    std::string error;
};

void OpenOutput(const SimOptions& options, std::ostream& out, Output& output) {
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

void StepOnce(const SimOptions& options, CMesh& mesh) {
    const SimulationParameters& p = options.parameters;
    if (options.floorHeight) {
        mesh.StepWithFloor(p.timeIncrement, p.minNodeForce, *options.floorHeight);
    } else {
        mesh.Step(p.timeIncrement, p.minNodeForce);
    }
}

} // namespace

int RunSimulation(const SimOptions& options, std::ostream& out, std::ostream& err,
                  bool errIsTerminal) {
    std::string readError;
    const std::unique_ptr<CMesh> mesh = BuildMesh(options, readError);
    if (!mesh) {
        err << readError << '\n';
        return kExitFailure;
    }
    if (std::string error = CheckNodeIndices(options, mesh->m_nodeCount); !error.empty()) {
        err << kProgram << error << '\n';
        return kExitUsage;
    }
    ApplyLoads(options, *mesh);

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

    float time = 0.0f; // the running float sum of the increments, as the window keeps it
    std::int64_t step = 0;
    std::int64_t lastWritten = -1;
    if (options.every > 0) {
        if (!writer.Write(0, time, *mesh)) {
            return fail();
        }
        lastWritten = 0;
    }

    CProgress progress(err, errIsTerminal, options.steps);
    std::optional<std::int32_t> badNode;
    while (step < options.steps) {
        StepOnce(options, *mesh);
        ++step;
        time += options.parameters.timeIncrement;
        progress.Update(step);
        badNode = FirstNonFiniteNode(*mesh);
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
    if (badNode) {
        err << kProgram << "warning: step " << step << " left node " << *badNode
            << " with a non-finite position or velocity; stopped after it\n";
        return kExitUnstable;
    }
    return kExitOk;
}
