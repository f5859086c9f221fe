// Lessons: a world's history written as text and read back to the same
// text, replayed bit for bit at any thread count with its gestures, and
// damaged or foreign files refused with a message.
#include "WorldText.h"
#include "session/Session.h"
#include "session/history/LessonFile.h"
#include "session/history/LessonReplay.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

void Passes(CSession& world, int n, CSession::PassFloor floor = CSession::PassFloor::World) {
    for (int i = 0; i < n; ++i) {
        world.RunPass(floor);
    }
}

// A window's run of every kind of command, in gestures, with an undo.
void Record(CSession& world) {
    SimulationParameters p;
    p.sizeX = p.sizeY = p.sizeZ = 5;
    world.Submit(command::ReplaceBody{command::LatticeBody{p}});
    Passes(world, 2);
    world.EnableHistory({std::uint64_t{256} << 20U, 5});
    world.Submit(command::ClearVisitedFlags{});
    // A failed ASSERT ends Record alone. The calling test is marked as failed but goes on with the
    // shorter recording, so later failures there may only follow from this one.
    ASSERT_TRUE(world.StartPull(60));
    world.AimPull([](const CSession::Point3& at) {
        return CSession::Point3{at[0] + 0.3, at[1] + 0.1, at[2]};
    });
    Passes(world, 3);
    world.Submit(command::AimPull{});
    Passes(world, 2);
    ASSERT_TRUE(world.EndPull());
    ASSERT_TRUE(world.StartPull(62, 0.6f)); // with the nodes around it
    world.AimPull([](const CSession::Point3& at) {
        return CSession::Point3{at[0] - 0.2, at[1] + 0.4, at[2]};
    });
    Passes(world, 3);
    ASSERT_TRUE(world.EndPull());
    ASSERT_TRUE(world.TogglePin(4));
    world.BeginGesture();
    world.Submit(command::SetNodeFixed{9, true});
    world.Submit(command::SetNodeForce{10, {0.1f, -0.2f, 0.3f}});
    world.EndGesture();
    Passes(world, 3);
    // These changed parameters stay in p and are used again below, for the added bodies and for
    // the loaded world.
    p.gravity = 0.3f;
    p.timeIncrement = 0.07f;
    world.Submit(command::SetParameters{p});
    world.Submit(command::SetBodyConstants{0.3f, std::nullopt, 0.25f, std::nullopt});
    world.Submit(command::SetTearStrain{0.6f});
    world.Submit(command::SetFloor{-1.5f});
    Passes(world, 4);
    world.Submit(command::SetIntegrator{Integrator::Symplectic});
    world.Submit(command::RotateBody{5.0f, 0.0f, -3.0f});
    // The floor was set to -1.5 above, but these passes run with PassFloor::None, so the recording
    // holds both kinds of pass and a replay has to keep them apart.
    Passes(world, 4, CSession::PassFloor::None);
    // The stroke needs one screen point for each node as it lies now, so the points are taken
    // after the last pass and right before the cut. The scale is 100 pixels to a unit: the stroke
    // at x = 1 lies at 0.01 in the world and runs from y = -9 to 9.
    std::vector<std::array<double, 2>> onScreen;
    for (const CSession::Point3& at : world.NodePositions()) {
        onScreen.push_back({100.0 * at[0], 100.0 * at[1]});
    }
    world.Submit(command::CutStroke{
        onScreen, std::vector<std::array<double, 2>>{{1.0, -900.0}, {1.0, 900.0}}});
    world.Submit(command::CutPlaneThrough{{0.0, 0.4, 0.0}, {0.0, 1.0, 0.0}});
    Passes(world, 3);
    ASSERT_TRUE(world.StartComparison(Integrator::Implicit));
    world.SetComparedIntegrator(Integrator::Projective);
    Passes(world, 3);
    world.EndComparison();
    ASSERT_TRUE(world.StartComparison(Integrator::Implicit, fem::MaterialKind::Elastic));
    Passes(world, 2);
    world.EndComparison();
    BodyRequest request;
    request.source = BodySource::Lattice(2, 2, 3);
    request.parameters = p;
    request.aboveOthers = true;
    request.values.mass = 0.5f;
    request.name = "Würfel";
    ASSERT_EQ(world.AddBody(request).error, "");
    Passes(world, 3);
    // The undo also takes back the three passes run since the body was added. Adding another body
    // then starts a new branch, so the first one can no longer be redone and the lesson must not
    // contain it.
    ASSERT_TRUE(world.Undo()); // the added body
    request.source = BodySource::Lattice(3, 2, 2);
    ASSERT_EQ(world.AddBody(request).error, ""); // another, kept
    Passes(world, 2);
    world.Submit(command::ClearVisitedFlags{});
    world.ClearForces();
    Passes(world, 2);
    world.KeepStart();
    // These passes move the world on from the kept start, so that the reset has something to take
    // back.
    Passes(world, 2);
    ASSERT_TRUE(world.ResetToStart());
    CMesh other(3, 2, 2, 0.4f);
    other.BuildLattice(false, 2.0f, 0.3f, 0.0f);
    world.Submit(command::LoadState{command::LoadedWorld{
        command::SnapshotBody{std::make_shared<const MeshSnapshot>(TakeSnapshot(other)), {}, {}},
        p,
        4.25f,
        std::nullopt,
        {}}});
    Passes(world, 3);
    world.Submit(command::SetTime{7.5f});
    Passes(world, 1);
}

std::string LessonText(const CSession& world) {
    std::string error;
    // The checks here are EXPECTs because ASSERT needs a function that returns void. If no lesson
    // can be taken, the text stays empty and the caller's ParseLesson refuses it.
    const std::optional<Lesson> lesson = world.TakeLesson(0.05f, error);
    EXPECT_TRUE(lesson) << error;
    std::string text = lesson ? FormatLesson(*lesson, error) : std::string();
    EXPECT_EQ(error, "");
    return text;
}

// The state without the passes, which count from the lesson's start.
std::string WithoutPasses(const std::string& state) {
    // Cuts from the last line that starts with "passes" to the end. Without such a line rfind
    // gives npos and the whole text is kept.
    return state.substr(0, state.rfind("\npasses"));
}

TEST(Lesson, AReplayedLessonEndsInTheRecordedStateAtAnyThreadCount) {
    CSession world;
    Record(world);
    const std::string text = LessonText(world);
    const ReadLesson read = ParseLesson(text);
    ASSERT_EQ(read.error, "");
    std::string error;
    EXPECT_EQ(FormatLesson(read.lesson, error), text); // read back to the same text
    // Record runs two passes before it enables the history, and the lesson counts from there. A
    // recorded world at pass 50 would give a lesson of 48 passes, which is also where the replayed
    // world's own count ends.
    EXPECT_EQ(read.lesson.passes, world.PassCount() - 2);
    for (const int threads : {1, 8}) {
        CSession replayed;
        replayed.SetStepThreads(threads);
        ReplayLesson(replayed, read.lesson);
        EXPECT_TRUE(SameState(WithoutPasses(StateText(replayed)), WithoutPasses(StateText(world))))
            << threads << " threads";
        EXPECT_EQ(replayed.PassCount(), read.lesson.passes);
    }
}

// The replay's gestures are the recorded ones: each undo there and here
// ends in the same state.
TEST(Lesson, AReplayWithItsHistoryUndoesAsTheRecordedWorldDid) {
    CSession world;
    Record(world);
    const ReadLesson read = ParseLesson(LessonText(world));
    ASSERT_EQ(read.error, "");
    CSession replayed;
    // Keyframes lie 3 passes apart here and 5 in the recorded world, so the undos may restore from
    // different keyframes and must still reach equal states.
    ReplayLesson(replayed, read.lesson, HistorySettings{std::uint64_t{256} << 20U, 3});
    ASSERT_EQ(replayed.History().marks, world.History().marks);
    // Guards the loop below, which would check next to nothing if the lesson held hardly any
    // gestures.
    ASSERT_GT(read.lesson.gestures.size(), 5u);
    int undone = 0;
    while (world.Undo()) {
        ASSERT_TRUE(replayed.Undo());
        EXPECT_TRUE(SameState(WithoutPasses(StateText(replayed)), WithoutPasses(StateText(world))))
            << "after undo " << ++undone;
    }
    // The recorded world has run out of undos, so the replay must have none left either: both
    // histories are equally long.
    EXPECT_FALSE(replayed.Undo());
}

TEST(Lesson, DamagedAndForeignFilesAreRefusedWithAMessage) {
    CSession world;
    Record(world);
    const std::string good = LessonText(world);
    // Two header lines come before the journal, so the first entry starts after the second line
    // break.
    const std::size_t firstEntry = good.find('\n', good.find('\n') + 1) + 1;
    const std::size_t secondEntry = good.find('\n', firstEntry) + 1;
    const std::size_t state = good.find("\nstate ") + 1;
    // Puts the new text in place of count characters; a count of 0 only inserts. Callers pass
    // entryLine.size() - 1 to keep the entry's line break, so the following entries stay on their
    // own lines.
    const auto replaced = [&](std::size_t at, std::size_t count, const std::string& with) {
        return good.substr(0, at) + with + good.substr(at + count);
    };
    const std::string entryLine = good.substr(firstEntry, secondEntry - firstEntry);
    struct Case {
        const char* what;
        std::string text;
        const char* message;
    };
    // Each case damages one place in a good text, so that the message can be tied to it. The
    // number 0.1 is refused because no float has exactly that value. The damaged state keeps its
    // length, 40 characters for 40, so it is not taken for one cut short. The last two cases put
    // digits in front of the entry count: 40 would become 9999940, more than the file can hold, or
    // 140, which sends the reader past the journal into lines that are not JSON.
    const std::vector<Case> cases{
        {"empty", "", "not a lesson"},
        {"a state file", good.substr(good.find('\n', state) + 1), "not a lesson"},
        {"a picture", std::string("\x89PNG\r\n\x1a\n", 8), "not a lesson"},
        {"cut short in the journal", good.substr(0, secondEntry + 5), "ends early"},
        {"cut short in the state", good.substr(0, good.size() - 100), "cut short"},
        {"a line that is no JSON", replaced(firstEntry, entryLine.size() - 1, "{\"p\":"),
         "entry 1: a line is not JSON"},
        {"an unknown command", replaced(firstEntry, entryLine.size() - 1, R"({"p":0,"c":"fly"})"),
         "entry 1: unknown command 'fly'"},
        {"a node as text",
         replaced(firstEntry, entryLine.size() - 1, R"({"p":0,"c":"pin","node":"4"})"),
         "a whole number was expected"},
        {"a value beyond single precision",
         replaced(firstEntry, entryLine.size() - 1, R"({"p":0,"c":"time","value":0.1})"),
         "single-precision"},
        {"a pass out of order",
         replaced(firstEntry, entryLine.size() - 1, R"({"p":99999,"c":"frame"})"), "out of order"},
        {"a damaged state", good.substr(0, good.size() - 40) + std::string(40, '#'),
         "the start's state"},
        {"more entries than the file holds", replaced(good.find("\"entries\":") + 10, 0, "99999"),
         "does not fit"},
        {"a count past the journal", replaced(good.find("\"entries\":") + 10, 0, "1"), "not JSON"},
    };
    for (const Case& c : cases) {
        const ReadLesson read = ParseLesson(c.text);
        EXPECT_NE(read.error.find(c.message), std::string::npos)
            << c.what << ": \"" << read.error << "\"";
        // Even when the damage lies behind the journal, as in the state, no entries that were
        // already read may be handed out.
        EXPECT_TRUE(read.lesson.entries.empty()) << c.what;
    }
}

} // namespace
