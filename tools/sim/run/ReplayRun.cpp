/*
 * Replays a lesson in a session of its own, takes back the gestures asked for, and writes the body
 * that is left. The main output, the saved state and the surface all come from that one final
 * session. Files are created through COutputFiles and put in place together by Commit, so each
 * failure before it returns without delivering them. A non-finite result is looked for last and
 * changes only the warning and the exit status.
 */
#include "tools/sim/run/ReplayRun.h"

#include "meshfile/state/StateFile.h"
#include "network/step/StepPass.h"
#include "session/SavedState.h"
#include "session/Session.h"
#include "session/history/LessonReplay.h"
#include "tools/sim/checks/ExitStatus.h"
#include "tools/sim/outputfiles/OutputFiles.h"
#include "tools/sim/run/SurfaceExport.h"
#include "tools/sim/writers/StateWriter.h"

#include <ostream>

namespace {

constexpr char kProgram[] = "gelvora-sim: ";

} // namespace

int RunReplay(const SimOptions& options, std::ostream& out, std::ostream& err) {
    const ReadLesson read = ReadLessonFile(options.replayPath);
    if (!read.error.empty()) {
        err << kProgram << read.error << '\n';
        return kExitFailure;
    }
    const Lesson& lesson = read.lesson;
    CSession session; // a lesson may reset to its start
    session.SetEnergyWanted(false);
    session.SetStepThreads(static_cast<int>(options.threads));
    // History settings are passed only when the loop below has gestures to take back.
    ReplayLesson(session, lesson,
                 options.undo > 0 ? std::optional(HistorySettings{}) : std::nullopt);
    // undone counts the successes so far: with --undo 5 and three gestures, the fourth call fails
    // and the message says 3. No output has been opened by then.
    for (std::int64_t undone = 0; undone < options.undo; ++undone) {
        if (!session.Undo()) {
            err << kProgram << "--undo " << options.undo << ": the lesson has only " << undone
                << " gestures\n";
            return kExitUsage;
        }
    }
    CMesh* const mesh = session.Mesh();
    if (mesh == nullptr) {
        err << kProgram << options.replayPath << ": the replay ends without a body\n";
        return kExitFailure;
    }

    COutputFiles files;
    std::string error;
    std::unique_ptr<CStateWriter> writer;
    if (options.outPath.empty()) {
        writer = MakeStreamWriter(options.format, out, "standard output");
    } else if (std::ostream* file = files.Create(options.outPath, error)) {
        writer = MakeStreamWriter(options.format, *file, options.outPath);
    } else {
        err << kProgram << error << '\n';
        return kExitFailure;
    }
    writer->SetBodies(session.Bodies());
    const std::int64_t step = session.PassCount();
    // Finish runs only after a successful Write; either failure leaves its message in the writer.
    if (!writer->Write(step, session.SimulationTime(), *mesh) || !writer->Finish()) {
        err << kProgram << writer->Error() << '\n';
        return kExitFailure;
    }
    if (!options.saveStatePath.empty()) {
        // As the window saves its state (Ctrl+S, --state-out).
        const CSession::WorldState state = session.TakeWorldState();
        const StateSettings settings =
            SavedStateSettings(state, session.Start(), lesson.start.nodeSize);
        std::ostream* file = files.Create(options.saveStatePath, error);
        if (file == nullptr) {
            err << kProgram << error << '\n';
            return kExitFailure;
        }
        *file << FormatState(state.mesh, settings);
    }
    if (!options.surfacePath.empty()) {
        std::ostream* surface = files.Create(options.surfacePath, error);
        if (surface == nullptr) {
            err << kProgram << error << '\n';
            return kExitFailure;
        }
        WriteSurfaceObj(*surface, *mesh, session.Bodies());
    }
    if (!files.Commit(error)) {
        err << kProgram << error << '\n';
        return kExitFailure;
    }
    // Checked after Commit, so the files of an unstable replay are kept for inspection.
    if (const std::optional<std::int32_t> bad = FirstNonFiniteNode(*mesh)) {
        err << kProgram << "warning: the replay left node " << *bad
            << " with a non-finite position or velocity\n";
        return kExitUnstable;
    }
    return kExitOk;
}
