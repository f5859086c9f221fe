/*
 * Runs one job at a time on the calling thread and on workers that live as long as the pool. Run
 * stores the job in plain fields and raises the generation counter; each worker sees the change,
 * calls the job and counts itself out, and Run returns at zero.
 */
#include "ThreadPool.h"

namespace step {

namespace {
// Waits for `value` to leave `seen`: spins briefly (the phases of a pass are
// short), then sleeps.
template <class T> void AwaitChange(const std::atomic<T>& value, T seen) {
    for (int spin = 0; spin < 4000; ++spin) {
        if (value.load(std::memory_order_acquire) != seen) {
            return;
        }
#if defined(__x86_64__) || defined(__i386__)
        __builtin_ia32_pause();
#endif
    }
    while (value.load(std::memory_order_acquire) == seen) {
        value.wait(seen, std::memory_order_acquire);
    }
}
} // namespace

ThreadPool::ThreadPool(int threads) : m_threads(threads < 1 ? 1 : threads) {
    m_workers.reserve(static_cast<std::size_t>(m_threads - 1));
    for (int t = 1; t < m_threads; ++t) {
        m_workers.emplace_back([this, t] { Work(t); });
    }
}

ThreadPool::~ThreadPool() {
    // Set before the release increment, so a worker that acquires the new generation also sees the
    // flag.
    m_stopping = true;
    m_generation.fetch_add(1, std::memory_order_release);
    m_generation.notify_all();
    for (std::thread& worker : m_workers) {
        worker.join();
    }
}

void ThreadPool::Run(JobCall call, void* context) {
    if (m_threads == 1) {
        call(context, 0);
        return;
    }
    m_call = call;
    m_context = context;
    m_running.store(m_threads - 1, std::memory_order_relaxed);
    m_generation.fetch_add(1, std::memory_order_release);
    m_generation.notify_all();
    call(context, 0);
    // AwaitChange returns on any change, for example from 3 to 2, so the wait repeats until zero.
    for (int left = m_running.load(std::memory_order_acquire); left != 0;
         left = m_running.load(std::memory_order_acquire)) {
        AwaitChange(m_running, left);
    }
    m_call = nullptr;
    m_context = nullptr;
}

void ThreadPool::Barrier() {
    if (m_threads == 1) {
        return;
    }
    // Read before arriving: afterwards the last thread could already have advanced the round, and
    // this one would wait for another.
    const std::uint32_t round = m_barrierRound.load(std::memory_order_acquire);
    if (m_arrived.fetch_add(1, std::memory_order_acq_rel) + 1 == m_threads) {
        // Reset before the release, as a freed thread may enter the next barrier at once.
        m_arrived.store(0, std::memory_order_relaxed);
        m_barrierRound.fetch_add(1, std::memory_order_release);
        m_barrierRound.notify_all();
        return;
    }
    AwaitChange(m_barrierRound, round);
}

void ThreadPool::Work(int thread) {
    // Matches the counter's initial value, so a job posted before this thread starts is still
    // noticed.
    std::uint32_t seen = 0;
    for (;;) {
        AwaitChange(m_generation, seen);
        seen = m_generation.load(std::memory_order_acquire);
        if (m_stopping) {
            return;
        }
        m_call(m_context, thread);
        if (m_running.fetch_sub(1, std::memory_order_acq_rel) == 1) {
            m_running.notify_all();
        }
    }
}

} // namespace step
