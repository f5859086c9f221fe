#pragma once

#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

namespace step {

// A fixed set of threads that run one job at a time, each calling it with
// its own number; the calling thread takes number 0. Between jobs the threads
// sleep. Jobs synchronise inside through Barrier.
class ThreadPool {
public:
    explicit ThreadPool(int threads);
    ThreadPool(const ThreadPool&) = delete;
    ThreadPool& operator=(const ThreadPool&) = delete;
    ~ThreadPool();

    int Threads() const { return m_threads; }
    // Runs job(0 .. Threads()-1) and returns when every call has returned.
    template <class Job> void Run(Job& job) {
        Run([](void* context, int thread) { (*static_cast<Job*>(context))(thread); }, &job);
    }
    // Waits until every thread of the running job has arrived.
    void Barrier();

private:
    using JobCall = void (*)(void* context, int thread);
    void Run(JobCall call, void* context);
    void Work(int thread);

    int m_threads;
    std::vector<std::thread> m_workers;
    JobCall m_call = nullptr; // the running job; allocation-free
    void* m_context = nullptr;
    std::atomic<std::uint32_t> m_generation{0}; // counts jobs; workers wake on a change
    std::atomic<int> m_running{0};              // workers still in the current job
    std::atomic<int> m_arrived{0};              // threads at the barrier
    std::atomic<std::uint32_t> m_barrierRound{0};
    bool m_stopping = false; // read by workers after a generation change
};

} // namespace step
