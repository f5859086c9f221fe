// The world's history: each kind of gesture taken back and brought again
// bit for bit, back to the start and forward again, while a worker runs, and
// the keyframes thinned within their budget.
#include "WorldText.h"
#include "session/Session.h"
#include "session/commands/Replay.h"
#include "session/history/KeyframeStore.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>

namespace {

void Passes(CSession& world, int n) {
    for (int i = 0; i < n; ++i) {
        world.RunPass();
    }
}

command::LatticeBody Lattice(int size) {
    SimulationParameters p;
    p.sizeX = p.sizeY = p.sizeZ = size;
    return command::LatticeBody{p};
}

// A world of one lattice whose history starts after a few passes.
void StartWorld(CSession& world, const HistorySettings& settings) {
    world.Submit(command::ReplaceBody{Lattice(6)});
    world.Submit(command::SetNodeForce{200, {0.1f, 0.3f, 0.0f}});
    Passes(world, 3);
    world.EnableHistory(settings);
    Passes(world, 6);
    world.Submit(command::ClearVisitedFlags{}); // a drawn frame
}

// A stroke across the lattice's middle, on a screen where a node's x and y are its pixels.
command::CutStroke StrokeThroughTheMiddle(const CSession& world) {
    std::vector<std::array<double, 2>> onScreen;
    for (const CSession::Point3& p : world.NodePositions()) {
        onScreen.push_back({p[0], p[1]});
    }
    return command::CutStroke{std::move(onScreen),
                              std::vector<std::array<double, 2>>{{0.01, -5.0}, {0.01, 5.0}}};
}

struct GestureCase {
    const char* name;
    std::function<void(CSession&)> gesture;
};

const std::vector<GestureCase>& Gestures() {
    static const std::vector<GestureCase> cases{
        {"pull",
         [](CSession& w) {
             ASSERT_TRUE(w.StartPull(100));
             for (int k = 1; k <= 4; ++k) {
                 w.AimPull([k](const CSession::Point3& at) {
                     return CSession::Point3{at[0] + 0.1 * k, at[1] + 0.2, at[2]};
                 });
                 Passes(w, 2);
             }
             ASSERT_TRUE(w.EndPull());
         }},
        {"pin", [](CSession& w) { ASSERT_TRUE(w.TogglePin(7)); }},
        {"cut", [](CSession& w) { EXPECT_GT(w.Submit(StrokeThroughTheMiddle(w)).removed, 0); }},
        {"force",
         [](CSession& w) {
             w.BeginGesture(); // the force dialog's two changes
             w.Submit(command::SetNodeFixed{30, true});
             w.Submit(command::SetNodeForce{31, {0.0f, 0.8f, 0.2f}});
             w.EndGesture();
         }},
        {"parameter",
         [](CSession& w) {
             SimulationParameters p = w.CurrentParameters();
             p.gravity = 2.5f;
             p.timeIncrement = 0.05f;
             w.Submit(command::SetParameters{p});
         }},
        {"integrator", [](CSession& w) { w.Submit(command::SetIntegrator{Integrator::Implicit}); }},
        {"projective",
         [](CSession& w) { w.Submit(command::SetIntegrator{Integrator::Projective}); }},
        {"add body",
         [](CSession& w) {
             BodyRequest request;
             request.source = BodySource::Lattice(2, 3, 2);
             request.parameters = w.CurrentParameters();
             request.aboveOthers = true;
             ASSERT_EQ(w.AddBody(request).error, "");
         }},
        {"load",
         [](CSession& w) {
             CMesh lattice(3, 3, 3, 0.5f);
             lattice.BuildLattice(true, 3.0f, 0.2f, 0.0f);
             command::LoadedWorld loaded{
                 command::SnapshotBody{
                     std::make_shared<const MeshSnapshot>(TakeSnapshot(lattice)), {}, {}},
                 w.CurrentParameters(),
                 1.5f,
                 -1.0f,
                 {}};
             ASSERT_TRUE(w.Submit(command::LoadState{std::move(loaded)}).done);
         }},
        {"compare", [](CSession& w) { ASSERT_TRUE(w.StartComparison(Integrator::Symplectic)); }},
        {"reset", [](CSession& w) { ASSERT_TRUE(w.ResetToStart()); }},
    };
    return cases;
}

// Keyframes every few passes, chosen by their cost, and a budget that keeps
// hardly any: the restores start from different keyframes, the states are the same.
const std::vector<HistorySettings>& KeyframeChoices() {
    static const std::vector<HistorySettings> choices{
        {std::uint64_t{256} << 20U, 4}, {std::uint64_t{256} << 20U, 0}, {1, 2}};
    return choices;
}

TEST(History, EachGestureIsTakenBackAndBroughtAgainBitForBit) {
    for (const GestureCase& c : Gestures()) {
        for (const HistorySettings& settings : KeyframeChoices()) {
            SCOPED_TRACE(std::string(c.name) + ", keyframes every " +
                         std::to_string(settings.keyframeEvery) + ", budget " +
                         std::to_string(settings.keyframeBudget));
            CSession world;
            StartWorld(world, settings);
            const std::string before = StateText(world);
            c.gesture(world);
            Passes(world, 7);
            world.Submit(command::ClearVisitedFlags{});
            Passes(world, 3);
            const std::string after = StateText(world);

            ASSERT_TRUE(world.History().canUndo);
            ASSERT_TRUE(world.Undo());
            EXPECT_TRUE(SameState(StateText(world), before));
            EXPECT_FALSE(world.Undo()); // the history began before the gesture
            Passes(world, 2);           // the run goes on from there: a redo drops it
            world.Submit(command::ClearVisitedFlags{});
            ASSERT_TRUE(world.Redo());
            EXPECT_TRUE(SameState(StateText(world), after));
            EXPECT_FALSE(world.Redo());

            // The journal still tells the world's story: replayed afresh, it ends alike.
            Passes(world, 4);
            CSession replayed;
            ReplayJournal(replayed, world.Journal(), world.PassCount());
            EXPECT_TRUE(SameState(StateText(replayed), StateText(world)));
        }
    }
}

// Pull, pin and cut, each undone back to the start and redone; acting after
// an undo drops what could have been redone.
TEST(History, UndoneToTheStartAndRedoneToTheEnd) {
    CSession world;
    StartWorld(world, {std::uint64_t{256} << 20U, 5});
    std::vector<std::string> before;
    for (const char* name : {"pull", "pin", "cut"}) {
        for (const GestureCase& c : Gestures()) {
            if (std::string(c.name) == name) {
                before.push_back(StateText(world));
                c.gesture(world);
                Passes(world, 6);
                world.Submit(command::ClearVisitedFlags{});
            }
        }
    }
    const std::string end = StateText(world);
    EXPECT_EQ(world.History().marks.size(), 3u);
    for (int g = 2; g >= 0; --g) {
        ASSERT_TRUE(world.Undo());
        EXPECT_TRUE(SameState(StateText(world), before[std::size_t(g)]))
            << "undo to before gesture " << g;
    }
    EXPECT_FALSE(world.Undo());
    EXPECT_EQ(world.History().marks.size(), 3u); // the redoable ones are shown too
    for (int g = 1; g <= 3; ++g) {
        ASSERT_TRUE(world.Redo());
        EXPECT_TRUE(SameState(StateText(world), g < 3 ? before[std::size_t(g)] : end))
            << "redo " << g;
    }
    EXPECT_FALSE(world.Redo());

    ASSERT_TRUE(world.Undo());
    ASSERT_TRUE(world.Undo());
    EXPECT_TRUE(SameState(StateText(world), before[1]));
    ASSERT_TRUE(world.TogglePin(3)); // a new branch
    EXPECT_FALSE(world.History().canRedo);
    EXPECT_EQ(world.History().marks.size(), 2u);
    ASSERT_TRUE(world.Undo());
    EXPECT_TRUE(SameState(StateText(world), before[1]));
    ASSERT_TRUE(world.Undo());
    EXPECT_TRUE(SameState(StateText(world), before[0]));
}

// The timeline: the world taken to any pass of its history and back to its
// end, then taken to before a cut and continued differently.
TEST(History, GoToAPassAndContinueDifferently) {
    CSession world;
    world.Submit(command::ReplaceBody{Lattice(6)});
    world.Submit(command::SetNodeForce{200, {0.1f, 0.3f, 0.0f}});
    Passes(world, 3);
    world.EnableHistory({std::uint64_t{256} << 20U, 4});
    const std::int64_t start = world.PassCount();
    const std::string atStart = StateText(world);
    Passes(world, 5);
    const std::int64_t pinned = world.PassCount();
    ASSERT_TRUE(world.TogglePin(7));
    Passes(world, 6);
    world.Submit(command::ClearVisitedFlags{});
    Passes(world, 3);
    const std::int64_t beforeCut = world.PassCount();
    const std::string atBeforeCut = StateText(world);
    EXPECT_GT(world.Submit(StrokeThroughTheMiddle(world)).removed, 0);
    Passes(world, 9);
    const std::int64_t end = world.PassCount();
    const std::string atEnd = StateText(world);

    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(world.GoTo(beforeCut));
        EXPECT_TRUE(SameState(StateText(world), atBeforeCut));
        ASSERT_TRUE(world.GoTo(start - 100)); // before the history: its start
        EXPECT_TRUE(SameState(StateText(world), atStart));
        ASSERT_TRUE(world.GoTo(end + 100)); // after it: its end
        EXPECT_TRUE(SameState(StateText(world), atEnd));
        EXPECT_EQ(world.History().endPasses, end);
    }
    ASSERT_TRUE(world.GoTo(beforeCut));
    EXPECT_EQ(world.History().marks.size(), 2u); // the cut can still come back
    ASSERT_TRUE(world.TogglePin(8));             // another way on
    const CSession::HistoryInfo info = world.History();
    EXPECT_FALSE(info.canRedo);
    EXPECT_EQ(info.markPasses, (std::vector<std::int64_t>{pinned, beforeCut}));
    EXPECT_EQ(info.endPasses, beforeCut);
    ASSERT_TRUE(world.Undo());
    EXPECT_TRUE(SameState(StateText(world), atBeforeCut));
}

// Gestures and undos from the window's thread while the worker runs its
// passes and a frame is drawn now and then: each undo takes the world back to
// where its gesture began, the run goes on from there, and the journal
// replayed afresh ends in the same state at any thread count.
TEST(History, UndoWhileTheWorkerRuns) {
    CSession world;
    world.SetEnergyWanted(false);
    world.Submit(command::ReplaceBody{Lattice(12)});
    world.SetStepThreads(4);
    world.EnableHistory({std::uint64_t{256} << 20U, 6});
    std::atomic<bool> stop{false};
    std::thread worker([&] {
        while (!stop.load()) {
            world.RunPass();
        }
    });
    const auto waitPasses = [&](std::int64_t n) {
        const std::int64_t until = world.PassCount() + n;
        while (world.PassCount() < until) {
            std::this_thread::yield();
        }
    };
    WorldFrame frame;
    std::vector<JournalEntry> beforeGesture;
    for (int round = 0; round < 4; ++round) {
        waitPasses(5);
        world.TakeFrame(frame, {});
        beforeGesture = world.Journal();
        ASSERT_TRUE(world.StartPull(600 + round));
        waitPasses(3);
        world.AimPull([](const CSession::Point3& at) {
            return CSession::Point3{at[0], at[1] + 0.5, at[2]};
        });
        waitPasses(4);
        world.EndPull();
        world.TakeFrame(frame, {});
        ASSERT_TRUE(world.TogglePin(round));
        waitPasses(4);
        ASSERT_TRUE(world.Undo()); // the pin
        ASSERT_TRUE(world.Undo()); // the pull
        // The journal is the one before the pull, as the pull's start found it.
        const std::vector<JournalEntry> now = world.Journal();
        ASSERT_GE(now.size(), beforeGesture.size());
        for (std::size_t e = beforeGesture.size(); e < now.size(); ++e) {
            EXPECT_FALSE(std::holds_alternative<command::StartPull>(now[e].command));
        }
        if (round % 2 == 1) {
            ASSERT_TRUE(world.Redo()); // the pull again
        }
    }
    waitPasses(5);
    stop.store(true);
    worker.join();

    const std::string recorded = StateText(world);
    for (const int threads : {1, 8}) {
        CSession replayed;
        replayed.SetEnergyWanted(false);
        replayed.SetStepThreads(threads);
        ReplayJournal(replayed, world.Journal(), world.PassCount());
        EXPECT_TRUE(SameState(StateText(replayed), recorded)) << threads << " threads";
    }
}

// Forty keyframes ten passes apart in a budget of ten, or in room for ten:
// the first and the newest stay, the others grow sparser with age.
TEST(History, KeyframesAreThinnedFromTheOldestWithinTheirBudget) {
    for (CKeyframeStore store : {CKeyframeStore(1000), CKeyframeStore(1u << 30U, 10)}) {
        SCOPED_TRACE("budget " + std::to_string(store.Budget()));
        for (std::int64_t k = 0; k < 40; ++k) {
            store.Add({{std::size_t(k), 10 * k}, 100, nullptr});
            EXPECT_LE(store.Bytes(), 1000u);
        }
        const std::vector<StoredKeyframe>& kept = store.Kept();
        ASSERT_EQ(kept.size(), 10u);
        EXPECT_EQ(kept.front().at.passes, 0);
        EXPECT_EQ(kept.back().at.passes, 390);
        EXPECT_EQ(kept[kept.size() - 2].at.passes, 380); // the recent past stays dense
        for (std::size_t k = 2; k + 1 < kept.size(); ++k) {
            EXPECT_GE(kept[k].at.passes - kept[k - 1].at.passes,
                      kept[k + 1].at.passes - kept[k].at.passes)
                << "between keyframes " << k - 1 << ", " << k << " and " << k + 1;
        }
        EXPECT_EQ(store.LatestUpTo({20, 205})->at.passes <= 205, true);
        EXPECT_EQ(store.LatestUpTo({0, 0})->at.passes, 0);
    }
}

// Keyframes chosen by their size: a budget with room for many still takes
// them no closer than kMinEvery passes; one with room for 16 takes one every
// kDensePasses / 16.
TEST(History, KeyframesLieAsFarApartAsTheirBudgetAsks) {
    struct Case {
        std::uint64_t roomFor;
        std::int64_t every;
    };
    for (const Case c : {Case{1u << 20U, HistorySettings::kMinEvery},
                         Case{16, HistorySettings::kDensePasses / 16}}) {
        SCOPED_TRACE("room for " + std::to_string(c.roomFor));
        CSession world;
        world.SetEnergyWanted(false);
        world.Submit(command::ReplaceBody{Lattice(4)});
        world.EnableHistory();
        const std::uint64_t bytes = world.History().keyframeBytes;
        world.EnableHistory({bytes * c.roomFor, 0});
        constexpr int kPasses = 2100;
        Passes(world, kPasses);
        const std::size_t keyframes = world.History().keyframes;
        EXPECT_LE(keyframes, std::size_t(1 + kPasses / c.every));
        EXPECT_GE(keyframes, std::size_t(kPasses / (c.every + 2)));
    }
}

} // namespace
