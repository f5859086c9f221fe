// The mesh lock: a worker taking it pass after pass lets a thread that
// waits for it go first, after at most the one pass already past its check.
#include "session/MeshMutex.h"

#include <atomic>
#include <gtest/gtest.h>
#include <mutex>
#include <thread>

namespace {

TEST(MeshMutex, AWaitingLockGoesBeforeTheNextPasses) {
    CMeshMutex mutex;
    std::atomic<bool> stop{false};
    std::atomic<long> passes{0};
    std::thread worker([&] {
        while (!stop.load()) {
            mutex.LockForPass();
            passes.fetch_add(1); // the pass, back to back with the next
            mutex.unlock();
        }
    });
    for (int round = 0; round < 50; ++round) {
        long before = 0;
        long seen = 0;
        std::thread waiter;
        {
            const std::lock_guard hold(mutex); // the worker cannot pass now
            waiter = std::thread([&] {
                const std::lock_guard lock(mutex);
                seen = passes.load();
            });
            while (mutex.Waiting() == 0) {
                std::this_thread::yield();
            }
            before = passes.load();
            // Released here: the waiter comes before any pass but the one that
            // may already be blocked inside the mutex.
        }
        waiter.join();
        EXPECT_LE(seen - before, 1) << "round " << round;
    }
    stop = true;
    worker.join();
}

} // namespace
