#pragma once

#include "session/worker/Pacer.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>

// The running flag and the worker thread of the propagation, without any
// window: the derived class supplies one pass and the repaint request.
//
// Threads: StartPropagation, StopPropagation, StopWorker, SetSpeed and
// SetClock are called on the window thread only; m_worker is touched only
// there. The worker runs PropagationWorker: while m_running is set it runs
// one pass, asks the window thread to repaint and waits until that repaint
// has been handled, then, when paced, waits until the simulated time is due.
// Every wait ends as soon as m_running is cleared, so StopWorker, which
// joins the worker on the window thread, never waits for a repaint the
// window thread cannot serve, nor for a pacing interval.
class CPropagationControl {
public:
    using Clock = CPacer::Clock;
    using ClockFunction = std::function<Clock::time_point()>;

    enum class StartResult {
        Started,
        AlreadyRunning, // m_running was set: nothing done
        ThreadFailed,   // the thread could not be created; the control is idle
    };

    // What one pass reports to the loop.
    struct PassResult {
        double timeIncrement = 0.0; // simulated seconds the pass added
        bool stable = true;         // false: a node's position or velocity is no longer finite
    };

    CPropagationControl() = default;
    CPropagationControl(const CPropagationControl&) = delete;
    CPropagationControl& operator=(const CPropagationControl&) = delete;
    // The derived destructor must call StopWorker first: the worker calls
    // the derived class's pass. This one only joins a worker left behind.
    virtual ~CPropagationControl();

    // Starts the worker unless m_running is set; a worker that is still
    // finishing its last pass is waited for first. m_running is set before
    // the new thread can test it.
    StartResult StartPropagation();
    // Clears m_running and wakes a waiting worker, which ends after the pass
    // in progress. Does not wait.
    void StopPropagation();
    // Clears m_running, wakes a waiting worker and returns once no worker exists.
    void StopWorker();

    // Pace of the worker: simulated seconds per wall second; 0 runs the
    // passes back to back. Takes effect at once, also in a running worker.
    void SetSpeed(double factor);
    double Speed() const { return m_speedFactor.load(); }
    // The clock of the pacing (steady_clock when none is set). Only while no
    // worker exists.
    void SetClock(ClockFunction clock);

    bool IsRunning() const { return m_running.load(); }
    // A worker thread exists (running or finishing its pass). Window thread only.
    bool HasWorker() const { return m_worker.joinable(); }

    // The worker thread's function; returns 0.
    static int PropagationWorker(CPropagationControl* control);

    std::atomic<bool> m_running{false}; // the worker shall go on stepping
    std::thread m_worker;               // from its start until it has ended and been joined

protected:
    // One pass: parameters, time step, time and dirty flag, all under the
    // mesh lock. Runs on the worker thread.
    virtual PassResult PropagationPass() = 0;
    // Asks the window thread to repaint; once that repaint has run (or was
    // dropped), the window thread calls RepaintHandled(ticket). Runs on the
    // worker thread; must not wait itself.
    virtual void PostRepaint(std::uint64_t ticket) = 0;
    // The pass just run left the mesh unstable; m_running is already clear
    // and the worker ends after this call. Runs on the worker thread.
    virtual void OnUnstable() {}
    // Creates the worker thread; throws std::system_error when it cannot.
    virtual std::thread LaunchWorker();

    // Called on the window thread when the repaint of `ticket` is done.
    void RepaintHandled(std::uint64_t ticket);

private:
    void RunWorkerLoop();
    // Posts a repaint and waits until it is handled or m_running is cleared.
    void RepaintAndWait();
    // Waits until the simulated time is due, the speed changes or a stop.
    void Pace(CPacer& pacer, std::uint64_t& speedGeneration, double increment);
    Clock::time_point Now() const;

    std::mutex m_waitMutex;           // pairs with m_wake; m_handledTicket is written under it
    std::condition_variable m_wake;   // repaint handled, speed changed, or a stop
    std::uint64_t m_postedTicket = 0; // worker thread only
    // Atomic so that the worker's spin may read it without the mutex.
    std::atomic<std::uint64_t> m_handledTicket{0};
    // How long the worker spins for its repaint's answer before it sleeps.
    static constexpr std::chrono::microseconds kRepaintSpin{100};
    std::atomic<double> m_speedFactor{0.0};
    std::atomic<std::uint64_t> m_speedGeneration{0}; // counts SetSpeed calls
    ClockFunction m_clock;                           // written only while no worker exists
};
