// --replay and --undo: a window's run written as a lesson, replayed by the
// runner at 1 and 8 threads, saves the state the window saved, byte for
// byte; --undo takes gestures back as the window's undo did.
#include "SimTestSupport.h"
#include "meshfile/state/StateFile.h"
#include "session/SavedState.h"
#include "session/Session.h"
#include "session/history/LessonFile.h"

#include <fstream>
#include <gtest/gtest.h>
#include <thread>

namespace {

// Used for both the saved state and the lesson; the files are compared byte for byte, so the two
// must agree.
constexpr float kNodeSize = 0.04f;

// The state file the window saves of `world` (Ctrl+S, --state-out).
std::string SavedState(const CSession& world) {
    const CSession::WorldState state = world.TakeWorldState();
    return FormatState(state.mesh, SavedStateSettings(state, world.Start(), kNodeSize));
}

// A window's run: the worker's passes, frames drawn, a pull, a pin, a cut
// and an undo, with the history the window keeps.
void RecordRun(CSession& world) {
    // Ten nodes a side give 1000 nodes, so the indices 555, 12 and 13 used below exist. Stepping
    // uses 3 threads while the replays use 1 and 8, so a result that depended on the thread count
    // would show.
    SimulationParameters p;
    p.sizeX = p.sizeY = p.sizeZ = 10;
    world.SetEnergyWanted(false);
    world.Submit(command::ReplaceBody{command::LatticeBody{p}});
    world.SetStepThreads(3);
    world.EnableHistory();
    std::atomic<bool> stop{false};
    std::thread worker([&] {
        while (!stop.load()) {
            world.RunPass();
        }
    });
    // Waits for at least n more passes; the worker may run further before the next gesture lands.
    // The steps at which gestures fall therefore vary between runs, which is why the test compares
    // with the state of this same run and not with a stored one.
    const auto waitPasses = [&](std::int64_t n) {
        const std::int64_t until = world.PassCount() + n;
        while (world.PassCount() < until) {
            std::this_thread::yield();
        }
    };
    WorldFrame frame;
    waitPasses(4);
    world.TakeFrame(frame, {});
    world.StartPull(555);
    world.AimPull([](const CSession::Point3& at) {
        return CSession::Point3{at[0] + 0.5, at[1], at[2]};
    });
    waitPasses(6);
    world.TakeFrame(frame, {});
    world.EndPull();
    world.TogglePin(12);
    waitPasses(3);
    world.Submit(command::CutPlaneThrough{{0.0, 0.0, 0.0}, {1.0, 0.2, 0.0}});
    waitPasses(3);
    world.TogglePin(13);
    waitPasses(2);
    world.Undo(); // the second pin
    waitPasses(5);
    world.TakeFrame(frame, {});
    // Once the worker has joined, no other thread touches the world, so the caller can take the
    // lesson and the state without a pass in between.
    stop.store(true);
    worker.join();
}

// Binary mode keeps line ends as given, and the temporary stream closes the file before the
// function returns.
void WriteFile(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

TEST(SimReplay, TheReplayedStateIsTheOneTheWindowSavedAtOneAndEightThreads) {
    ScratchDirectory dir("replay");
    CSession world;
    RecordRun(world);
    std::string error;
    const std::optional<Lesson> lesson = world.TakeLesson(kNodeSize, error);
    ASSERT_TRUE(lesson) << error;
    ASSERT_EQ(WriteLessonFile(dir.File("run.lesson"), *lesson), "");
    // Taken before the undo below, which changes the world; the lesson above is also taken first,
    // so it still contains the cut.
    const std::string saved = SavedState(world);
    // The run already took back the pin on node 13, so the next gesture to undo is the cut. This
    // is the state that --undo 1 has to reproduce.
    ASSERT_TRUE(world.Undo()); // the cut
    const std::string beforeCut = SavedState(world);

    for (const char* threads : {"1", "8"}) {
        const SimRun run =
            RunSim({"--replay", dir.File("run.lesson"), "--threads", threads, "--save-state",
                    dir.File("replayed.vtu"), "--out", dir.File("final.csv")});
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(ReadWholeFile(dir.File("replayed.vtu")), saved) << threads << " threads";
        const SimRun undone =
            RunSim({"--replay", dir.File("run.lesson"), "--threads", threads, "--undo", "1",
                    "--save-state", dir.File("undone.vtu"), "--out", dir.File("undone.csv")});
        ASSERT_EQ(undone.status, 0) << undone.err;
        EXPECT_EQ(ReadWholeFile(dir.File("undone.vtu")), beforeCut) << threads << " threads";
    }
}

TEST(SimReplay, BadLessonsAndLinesAreRefused) {
    ScratchDirectory dir("replay-bad");
    WriteFile(dir.File("foreign.lesson"), "solid cube\nendsolid cube\n");
    CSession world;
    world.Submit(command::ReplaceBody{command::LatticeBody{}});
    world.EnableHistory();
    world.TogglePin(1);
    std::string error;
    // The lesson holds a single gesture, the pin, so --undo 2 in the table asks for one more than
    // there is.
    ASSERT_EQ(WriteLessonFile(dir.File("pin.lesson"), *world.TakeLesson(kNodeSize, error)), "");
    struct Case {
        std::vector<std::string> args;
        int status;
        const char* message;
    };
    // Status 1 stands for a lesson file that cannot be opened or read as one, status 2 for options
    // that do not fit together or do not fit the lesson.
    const std::vector<Case> cases{
        {{"--replay", dir.File("foreign.lesson")}, 1, "not a lesson"},
        {{"--replay", dir.File("missing.lesson")}, 1, "cannot open"},
        {{"--undo", "1"}, 2, "give --replay"},
        {{"--replay", dir.File("pin.lesson"), "--steps", "3"}, 2, "only --undo"},
        {{"--replay", dir.File("pin.lesson"), "--undo", "2"}, 2, "only 1 gestures"},
    };
    for (const Case& c : cases) {
        const SimRun run = RunSim(c.args);
        EXPECT_EQ(run.status, c.status) << c.args[1];
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    }
}

} // namespace
