#pragma once

#include "session/worker/Pacer.h"
#include "session/worker/RepaintHandshake.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>

// The running flag and the worker thread of the propagation, without any
// window: its owner supplies one pass and the repaint request as hooks.
//
// Threads: StartPropagation, StopPropagation, StopWorker, SetSpeed and
// SetClock are called on the owner's (window) thread only; m_worker is
// touched only there. The worker runs PropagationWorker: while m_running is
// set it runs one pass; when a frame is due it asks for a repaint and waits
// until the picture is taken (CRepaintHandshake); then, when paced, it waits
// until the simulated time is due. Every wait ends as soon as m_running is
// cleared, so StopWorker, which joins the worker, never waits for a repaint
// the window thread cannot serve, nor for a pacing interval. The destructor
// stops and joins the worker.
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

    // What the owner supplies; every hook but launch runs on the worker thread.
    struct Hooks {
        // One pass: parameters, time step, time and dirty flag, under the mesh
        // lock (CSession::RunPass, which first applies the commands submitted
        // while the last pass ran: the worker's passes are the boundaries).
        std::function<PassResult()> pass;
        // Asks the window thread to repaint; it answers through Handshake().
        // Must not wait itself.
        std::function<void()> postRepaint;
        // The pass just run left the mesh unstable; m_running is already clear
        // and the worker ends after this call.
        std::function<void()> onUnstable;
        // Creates the worker thread running `body`; throws std::system_error
        // when it cannot. Empty: a std::thread.
        std::function<std::thread(std::function<void()> body)> launch;
    };

    explicit CPropagationControl(Hooks hooks);
    CPropagationControl(const CPropagationControl&) = delete;
    CPropagationControl& operator=(const CPropagationControl&) = delete;
    ~CPropagationControl();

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
    // A worker thread exists (running or finishing its pass). Owner's thread only.
    bool HasWorker() const { return m_worker.joinable(); }

    // The frames the worker asks for and the window's answers.
    CRepaintHandshake& Handshake() { return m_handshake; }

private:
    void RunWorkerLoop();
    // When a frame is due before the next pass, `idle` from now: posts a
    // repaint and waits until its picture is taken or m_running is cleared.
    void RepaintWhenDue(Clock::duration idle);
    // The pass advanced simulated time by `increment`: the wait before the
    // next pass (none unpaced or after a change of speed, which restarts the pacer).
    Clock::duration PassWait(CPacer& pacer, std::uint64_t& speedGeneration, double increment);
    // Waits until the simulated time is due, the speed changes or a stop.
    void Pace(const CPacer& pacer, std::uint64_t speedGeneration, Clock::duration wait);
    Clock::time_point Now() const;

    Hooks m_hooks;
    std::atomic<bool> m_running{false}; // the worker shall go on stepping
    std::thread m_worker;               // from its start until it has ended and been joined
    CRepaintHandshake m_handshake;
    std::mutex m_waitMutex;         // pairs with m_wake
    std::condition_variable m_wake; // speed changed, or a stop
    std::atomic<double> m_speedFactor{0.0};
    std::atomic<std::uint64_t> m_speedGeneration{0}; // counts SetSpeed calls
    ClockFunction m_clock;                           // written only while no worker exists
};
