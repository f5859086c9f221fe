// Springs removed from one thread between the passes of a stepping thread,
// the two kept apart by one mutex as the window's mesh lock keeps them.
#include "../ReferenceStep.h"
#include "MeshComparison.h"
#include "network/cut/Cut.h"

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
    std::mutex lock;
    int passes = 0;
    std::vector<LoggedCut> log;

    std::thread worker([&] {
        for (int pass = 0; pass < kPasses; ++pass) {
            const std::lock_guard guard(lock);
            mesh->StepWithFloor(0.1f, 0.05f, -2.0f);
            ++passes;
        }
    });
    for (int i = 0; i < kCuts; ++i) {
        std::this_thread::yield();
        const std::lock_guard guard(lock);
        CutByPlane(*mesh, PlaneNumber(i));
        log.push_back({passes, PlaneNumber(i)});
    }
    worker.join();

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
