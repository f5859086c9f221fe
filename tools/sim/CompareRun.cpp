/*
 * Runs the same scene twice side by side, body A with the scene's integrator and body B with the
 * one chosen for comparison. Both bodies are built and prepared first, then stepped together, with
 * an optional energy row after each step. A body that goes non-finite is marked as stopped while
 * the other may continue. At the end A's state is written, the output files are committed and
 * unstable bodies are reported through warnings and the exit status.
 */
#include "CompareRun.h"

#include "ExitStatus.h"
#include "FloatFormat.h"
#include "MeshSetup.h"
#include "OutputFiles.h"
#include "SpringRemover.h"
#include "StateWriter.h"
#include "network/Energy.h"
#include "network/Mesh.h"
#include "network/step/StepPass.h"
#include "session/compare/Comparison.h"

#include <array>
#include <optional>
#include <ostream>
#include <string>

namespace {

constexpr char kProgram[] = "gelvora-sim: ";

// One side of the comparison: its scene, and how far it got. The step count is kept per body
// because one may stop before the other.
struct Body {
    Scene scene;
    Integrator integrator = Integrator::Explicit;
    std::optional<std::int32_t> badNode; // set: stopped after this node went non-finite
    std::int64_t steps = 0;
    char name = 'A';
};

// Appends one CSV row in the header's order: both totals first, then kinetic and spring energy for
// A, then for B.
void AppendRow(std::string& row, std::int64_t step, float time, const std::array<Body, 2>& bodies) {
    row += std::to_string(step);
    row += ',';
    AppendFloat(row, time);
    std::array<std::optional<MeshEnergy>, 2> energy;
    for (std::size_t b = 0; b < 2; ++b) {
        // A stopped body is still measured in the row of the step that broke it, and left out
        // after that. If B fails at step 5, row 5 holds its energies and row 6 has empty cells for
        // them.
        if (!bodies[b].badNode || bodies[b].steps == step) {
            energy[b] = ComputeEnergy(*bodies[b].scene.mesh, bodies[b].scene.parameters.gravity);
        }
    }
    const auto cell = [&](const std::optional<MeshEnergy>& e, auto value) {
        // The comma is written even without a value, so later columns keep their place.
        row += ',';
        if (e) {
            AppendDouble(row, value(*e));
        }
    };
    for (const auto& e : energy) {
        cell(e, [](const MeshEnergy& m) { return m.Total(); });
    }
    for (const auto& e : energy) {
        cell(e, [](const MeshEnergy& m) { return m.kinetic; });
        cell(e, [](const MeshEnergy& m) { return m.spring; });
    }
    row += '\n';
}

} // namespace

int RunComparison(const SimOptions& options, std::ostream& out, std::ostream& err,
                  const RunEnvironment& environment) {
    std::array<Body, 2> bodies;
    // Cuts and tearing act on each body alike.
    std::array<Scene, 2> scenes;
    // Each body gets its own build from the same options, so stepping one cannot disturb the
    // other's mesh.
    for (Scene& scene : scenes) {
        scene = BuildScene(options, environment.executableDir);
        if (!scene.mesh) {
            err << scene.error << '\n';
            return kExitFailure;
        }
    }
    // Built while the scenes are still in this array, since the loop below moves them into the
    // bodies.
    std::array<CSpringRemover, 2> removers{
        CSpringRemover(options, scenes[0].parameters.tearStrain),
        CSpringRemover(options, scenes[1].parameters.tearStrain)};
    for (std::size_t b = 0; b < 2; ++b) {
        Body& body = bodies[b];
        body.scene = std::move(scenes[b]);
        // Node numbers in the options can be checked only now that the node count is known, and
        // must be before the loads use them.
        if (std::string error = CheckNodeIndices(options, body.scene.mesh->m_nodeCount);
            !error.empty()) {
            err << kProgram << error << '\n';
            return kExitUsage;
        }
        ApplyLoads(options, *body.scene.mesh);
        body.scene.mesh->SetStepThreads(static_cast<int>(options.threads));
        // Dereferencing options.compare requires that the caller has set it.
        body.integrator = b == 0 ? body.scene.parameters.integrator : *options.compare;
        body.name = static_cast<char>('A' + b);
        removers[b].BeforeFirstStep(*body.scene.mesh);
        // A body that is non-finite from the start is marked at step 0, so it counts as stopped
        // before the loop begins.
        body.badNode = FirstNonFiniteNode(*body.scene.mesh);
    }

    COutputFiles files;
    std::string error;
    std::ostream* energy = nullptr;
    if (!options.energyPath.empty()) {
        energy = files.Create(options.energyPath, error);
        if (energy == nullptr) {
            err << kProgram << error << '\n';
            return kExitFailure;
        }
        *energy << "step,time,total_A,total_B,kinetic_A,spring_A,kinetic_B,spring_B\n";
    }
    std::ostream* stateStream = &out;
    std::string stateName = "standard output";
    if (!options.outPath.empty()) {
        stateStream = files.Create(options.outPath, error);
        if (stateStream == nullptr) {
            err << kProgram << error << '\n';
            return kExitFailure;
        }
        stateName = options.outPath;
    }
    const std::unique_ptr<CStateWriter> writer =
        MakeStreamWriter(options.format, *stateStream, stateName);

    // Starts from the scene's own time, which need not be zero.
    float time = bodies[0].scene.time;
    std::string row;
    const auto writeRow = [&](std::int64_t step) {
        if (energy != nullptr) {
            row.clear();
            AppendRow(row, step, time, bodies);
            energy->write(row.data(), static_cast<std::streamsize>(row.size()));
        }
    };
    // Row 0 records the state before any step.
    writeRow(0);
    std::int64_t step = 0;
    // Goes on while at least one body is still finite, so the run ends early only when both have
    // stopped.
    while (step < options.steps && (!bodies[0].badNode || !bodies[1].badNode)) {
        ++step;
        // The session's compared pass (both bodies were built alike, so A's
        // request and loads are B's too): tearing in each body's pass, then its cuts.
        std::array<ComparedStepper, 2> steppers;
        for (std::size_t b = 0; b < 2; ++b) {
            // The last field tells the pass that this body has already stopped.
            steppers[b] = {bodies[b].scene.mesh.get(), bodies[b].integrator,
                           bodies[b].badNode.has_value()};
        }
        const StepRequest request =
            StepRequestFor(bodies[0].scene.parameters, bodies[0].scene.floorHeight);
        StepComparedPass(steppers, request, [&](std::size_t b, const PassReport& pass) {
            Body& body = bodies[b];
            // Recorded before the row is written, because AppendRow decides from the mark and the
            // step count whether to print this body.
            body.badNode = pass.nonFiniteNode;
            ++body.steps;
            removers[b].AfterPass(*body.scene.mesh, step, pass.springsTorn);
        });
        time += bodies[0].scene.parameters.timeIncrement;
        writeRow(step);
    }
    // Stream errors persist, so one test after the loop covers the failed writes of earlier rows.
    if (energy != nullptr && !*energy) {
        err << kProgram << "cannot write " << options.energyPath << '\n';
        return kExitFailure;
    }
    if (!writer->Write(bodies[0].steps, time, *bodies[0].scene.mesh) || !writer->Finish()) {
        err << kProgram << writer->Error() << '\n';
        return kExitFailure;
    }
    // Reached only after the energy and state checks have passed; the earlier failures return
    // without committing.
    if (!files.Commit(error)) {
        err << kProgram << error << '\n';
        return kExitFailure;
    }
    bool unstable = false;
    for (const Body& body : bodies) {
        if (body.badNode) {
            unstable = true;
            err << kProgram << "warning: body " << body.name << " ("
                << IntegratorName(body.integrator) << ") left node " << *body.badNode
                << " with a non-finite position or velocity at step " << body.steps
                << "; it stopped there\n";
        }
    }
    // Instability does not discard the results: the files are committed by now, and only the
    // status differs.
    return unstable ? kExitUnstable : kExitOk;
}
