/*
 * Steps a body and a copy of it side by side and writes their energies as CSV and the final state
 * of the first. The session is set up, cut and given its hold before the copy is made, so both
 * start from the same state. Each pass of the loop then steps the bodies, records which of them
 * stopped, applies the cuts and writes an energy row. Output goes through COutputFiles and is
 * committed only at the end, so an earlier return leaves no new file under a final name.
 */
#include "tools/sim/run/CompareRun.h"

#include "network/Energy.h"
#include "network/Mesh.h"
#include "network/step/StepPass.h"
#include "session/Interruption.h"
#include "session/Session.h"
#include "tools/sim/checks/ExitStatus.h"
#include "tools/sim/outputfiles/OutputFiles.h"
#include "tools/sim/run/MeshSetup.h"
#include "tools/sim/run/SpringRemover.h"
#include "tools/sim/writers/FloatFormat.h"
#include "tools/sim/writers/StateWriter.h"

#include <array>
#include <optional>
#include <ostream>
#include <string>

namespace {

constexpr char kProgram[] = "gelvora-sim: ";

// A body of the comparison as the run tells of it: A is the session's mesh, B its compared copy.
struct Body {
    // `steps` counts the passes the body took part in, including the one that stopped it, and no
    // longer changes once `badNode` is set. The mesh belongs to the session.
    const CMesh* mesh = nullptr;
    Integrator integrator = Integrator::Explicit;
    std::optional<std::int32_t> badNode; // set: stopped after this node went non-finite
    std::int64_t steps = 0;
    char name = 'A';
};

// Appends one CSV row for both bodies; the order of its columns must match the header line that
// RunComparison writes.
void AppendRow(std::string& row, std::int64_t step, float time, float gravity,
               const std::array<Body, 2>& bodies) {
    row += std::to_string(step);
    row += ',';
    AppendFloat(row, time);
    std::array<std::optional<MeshEnergy>, 2> energy;
    for (std::size_t b = 0; b < 2; ++b) {
        // A stopped body still gets its values in the row of the step that stopped it, and empty
        // cells from then on. If B stops at step 7, row 7 holds its energies and row 8 leaves its
        // three columns blank.
        if (!bodies[b].badNode || bodies[b].steps == step) {
            energy[b] = ComputeEnergy(*bodies[b].mesh, gravity);
        }
    }
    // The comma is written even when there is no value, so later columns keep their places.
    const auto cell = [&](const std::optional<MeshEnergy>& e, auto value) {
        row += ',';
        if (e) {
            AppendDouble(row, value(*e));
        }
    };
    // Two loops, because the totals of both bodies come first and the kinetic and stored parts
    // follow body by body.
    for (const auto& e : energy) {
        cell(e, [](const MeshEnergy& m) { return m.Total(); });
    }
    for (const auto& e : energy) {
        cell(e, [](const MeshEnergy& m) { return m.kinetic; });
        cell(e, [](const MeshEnergy& m) { return m.Stored(); });
    }
    row += '\n';
}

} // namespace

// Returns the exit status. Every failure is told on `err` before returning, and the loop may end
// early without that being a failure.
int RunComparison(const SimOptions& options, std::ostream& out, std::ostream& err,
                  const RunEnvironment& environment) {
    Scene scene = BuildScene(options, environment.executableDir);
    if (!scene.mesh) {
        err << scene.error << '\n';
        return kExitFailure;
    }
    // The run's passes as the plain run's, with the session's comparison: B
    // is a copy of A made after the loads and the cuts before the first step,
    // so cuts and tearing act on each body alike. A stopped body keeps the
    // state its guard found: the output and the energy tell of it.
    CSession session{CSession::StartCopy::None};
    if (std::string error = SetUpRun(scene, options, session); !error.empty()) {
        err << kProgram << error << '\n';
        return kExitUsage;
    }
    CMesh* const mesh = session.Mesh();
    CSpringRemover remover(options, session.Parameters().tearStrain);
    // The order matters: the cuts of step 0 come before the hold, since --grab-radius picks nodes
    // by the springs left after them, and both come before the copy is made so that it shares
    // them.
    remover.BeforeFirstStep(session);
    TakeHold(options, session);
    if (!session.Submit(command::StartComparison{*options.compare, true, options.compareMaterial})
             .done) {
        err << kProgram
            << (options.compareMaterial == fem::MaterialKind::Elastic
                    ? "the compared body cannot be made of fem: only a lattice's cells become "
                      "finite elements\n"
                    : "not enough memory for the compared body\n");
        return kExitFailure;
    }
    // The writers read the meshes between passes: this thread is the only one.
    CMesh* const copy = session.ComparedMesh();
    std::array<Body, 2> bodies;
    // Index 0 is A and index 1 is B here and in the loop below. A body that is non-finite before
    // the first step counts as stopped at step 0 and is not stepped in the counts.
    for (std::size_t b = 0; b < 2; ++b) {
        bodies[b].mesh = b == 0 ? mesh : copy;
        bodies[b].integrator = b == 0 ? session.Parameters().integrator : *options.compare;
        bodies[b].name = static_cast<char>('A' + b);
        bodies[b].badNode = FirstNonFiniteNode(*bodies[b].mesh);
    }
    const float gravity = session.Parameters().gravity;

    // Declared before the writer, which holds a reference to one of its streams, so the writer is
    // destroyed first.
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
    // Without --out the state goes to the caller's stream, which Commit does not touch.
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

    float time = session.SimulationTime();
    std::string row;
    // Does nothing without --energy. The row's string is reused, which spares an allocation per
    // step.
    const auto writeRow = [&](std::int64_t step) {
        if (energy != nullptr) {
            row.clear();
            AppendRow(row, step, time, gravity, bodies);
            energy->write(row.data(), static_cast<std::streamsize>(row.size()));
        }
    };
    writeRow(0);
    std::int64_t step = 0;
    // Goes on while at least one body is still stepping, so one that stops early does not cut the
    // other short.
    while (step < options.steps && (!bodies[0].badNode || !bodies[1].badNode)) {
        if (Interrupted()) {
            err << kProgram << "interrupted after step " << step << "; no file was written\n";
            return kExitFailure; // the run's files go with it
        }
        ++step;
        const CSession::PassResult pass = session.RunPass();
        // value() throws if there is no comparison; the one submitted above succeeded, so it is
        // there.
        const CSession::ComparisonInfo info = session.ComparisonWhileLocked().value();
        const std::array<bool, 2> stopped{info.stoppedA, info.stoppedB};
        for (std::size_t b = 0; b < 2; ++b) {
            Body& body = bodies[b];
            // The step is counted before the stop is recorded, so a body that fails in pass 7 ends
            // with `steps` 7, the number that AppendRow and the closing warning rely on.
            if (!body.badNode) {
                ++body.steps;
                if (stopped[b]) {
                    body.badNode = FirstNonFiniteNode(*body.mesh);
                }
            }
        }
        // Tearing was in each body's pass; the cuts after it reach the bodies that stepped.
        remover.AfterPass(session, step, pass.springsTorn);
        // Time and row are taken after the step's cuts, so the energies written are those of the
        // meshes as the cuts left them.
        time = session.SimulationTime();
        writeRow(step);
    }
    // Checked apart from Commit so that the message can name the path as the user gave it. An
    // error that shows only when the file is closed is left to Commit.
    if (energy != nullptr && !*energy) {
        err << kProgram << "cannot write " << options.energyPath << '\n';
        return kExitFailure;
    }
    // Only A's state is written, under A's own step count; B shows in the energy file alone.
    // Finish must come before Commit, which closes the streams.
    if (!writer->Write(bodies[0].steps, time, *mesh) || !writer->Finish()) {
        err << kProgram << writer->Error() << '\n';
        return kExitFailure;
    }
    if (!files.Commit(error)) {
        err << kProgram << error << '\n';
        return kExitFailure;
    }
    // The files are already in place here, so an unstable run keeps its output and differs only in
    // its warnings and exit status. Both bodies are looked at, as each may have stopped at a step
    // of its own.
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
    return unstable ? kExitUnstable : kExitOk;
}
