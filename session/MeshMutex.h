#pragma once

#include <atomic>
#include <mutex>
#include <thread>

// The lock of a session's mesh. The worker takes it for one pass after
// another with nothing in between, so a plain mutex could keep the window
// thread waiting for many passes: LockForPass first lets every lock() that
// is waiting go ahead. A BasicLockable, for std::lock_guard and std::unique_lock.
class CMeshMutex {
public:
    void lock() {
        m_waiting.fetch_add(1);
        m_mutex.lock();
        m_waiting.fetch_sub(1);
    }
    void unlock() { m_mutex.unlock(); }

    // The worker's lock for a pass: after everyone already waiting for lock().
    void LockForPass() {
        while (m_waiting.load() > 0) {
            std::this_thread::yield();
        }
        m_mutex.lock();
    }

    // lock() calls not yet holding the mutex.
    int Waiting() const { return m_waiting.load(); }

private:
    std::mutex m_mutex;
    std::atomic<int> m_waiting{0}; // lock() calls not yet holding the mutex
};
