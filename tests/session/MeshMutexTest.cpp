// The mesh lock: a worker taking it pass after pass never keeps another
// thread waiting for more than the pass in progress and one more.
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
    while (passes.load() == 0) {
        std::this_thread::yield();
    }
    long mostAhead = 0;
    for (int round = 0; round < 200; ++round) {
        const long before = passes.load();
        {
            const std::lock_guard lock(mutex);
            mostAhead = std::max(mostAhead, passes.load() - before);
        }
        std::this_thread::yield();
    }
    stop = true;
    worker.join();
    EXPECT_LE(mostAhead, 2);
}

} // namespace
