// Springs removed from one thread between the passes of a stepping thread,
// the two kept apart by one mutex as the window's mesh lock keeps them.
#include "../ReferenceStep.h"
#include "MeshComparison.h"
#include "network/cut/Cut.h"

#include <condition_variable>
#include <gtest/gtest.h>
#include <mutex>
#include <thread>

namespace {
struct LoggedCut {
    int afterPasses;
    CutPlane plane;
};

CutPlane PlaneNumber(int i) {
    CutPlane plane;
    plane.point[0] = -0.9 + 0.17 * i;
    plane.normal[0] = 1.0;
    plane.normal[1] = 0.3 * (i % 3);
    plane.normal[2] = 0.0;
    return plane;
}

TEST(CutWhileStepping, RemovalsBetweenPassesStepAsTheReplayedReference) {
    constexpr int kPasses = 24;
    constexpr int kCuts = 8;
    auto mesh = cuttest::PulledLattice(10);
    mesh->SetStepThreads(4);
    // Cut i comes after pass 3i: each thread waits for the other's turn, so
    // that the cuts fall between passes throughout the run.
    std::mutex lock;
    std::condition_variable turn;
    int passes = 0;
    int cuts = 0;
    std::vector<LoggedCut> log;

    std::thread worker([&] {
        for (int pass = 0; pass < kPasses; ++pass) {
            std::unique_lock guard(lock);
            turn.wait(guard, [&] { return cuts >= kCuts || 3 * cuts > passes; });
            mesh->StepWithFloor(0.1f, 0.05f, -2.0f);
            ++passes;
            turn.notify_all();
        }
    });
    for (int i = 0; i < kCuts; ++i) {
        std::unique_lock guard(lock);
        turn.wait(guard, [&] { return passes >= 3 * i; });
        CutByPlane(*mesh, PlaneNumber(i));
        log.push_back({passes, PlaneNumber(i)});
        ++cuts;
        turn.notify_all();
    }
    worker.join();
    ASSERT_EQ(log.back().afterPasses, 3 * (kCuts - 1));

    // The same cuts after the same passes, with the reference step.
    auto replay = cuttest::PulledLattice(10);
    std::size_t next = 0;
    for (int pass = 0; pass <= kPasses; ++pass) {
        for (; next < log.size() && log[next].afterPasses == pass; ++next) {
            CutByPlane(*replay, log[next].plane);
        }
        if (pass < kPasses) {
            reference::StepWithFloor(*replay, 0.1f, 0.05f, -2.0f);
        }
    }
    cuttest::ExpectSameState(*mesh, *replay, "after the run");
}
} // namespace
