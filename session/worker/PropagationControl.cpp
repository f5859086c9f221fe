#include "session/worker/PropagationControl.h"

#include <system_error>
#include <utility>

CPropagationControl::~CPropagationControl() {
    // Normally the derived destructor has stopped the worker already.
    StopWorker();
}

CPropagationControl::StartResult CPropagationControl::StartPropagation() {
    if (m_running.load()) {
        return StartResult::AlreadyRunning;
    }
    // A worker told to stop may still be finishing its pass.
    if (m_worker.joinable()) {
        m_worker.join();
    }
    m_running.store(true);
    try {
        m_worker = LaunchWorker();
    } catch (const std::system_error&) {
        m_running.store(false);
        return StartResult::ThreadFailed;
    }
    return StartResult::Started;
}

void CPropagationControl::StopPropagation() {
    {
        // Under the wait mutex, so a worker between its test of m_running
        // and its wait cannot miss the wake-up.
        std::lock_guard lock(m_waitMutex);
        m_running.store(false);
    }
    m_wake.notify_all();
}

void CPropagationControl::StopWorker() {
    StopPropagation();
    if (m_worker.joinable()) {
        m_worker.join();
    }
}

void CPropagationControl::SetSpeed(double factor) {
    {
        std::lock_guard lock(m_waitMutex);
        m_speedFactor.store(factor > 0.0 ? factor : 0.0);
        ++m_speedGeneration;
    }
    m_wake.notify_all();
}

void CPropagationControl::SetClock(ClockFunction clock) {
    m_clock = std::move(clock);
}

CPropagationControl::Clock::time_point CPropagationControl::Now() const {
    return m_clock ? m_clock() : Clock::now();
}

std::thread CPropagationControl::LaunchWorker() {
    return std::thread(&CPropagationControl::PropagationWorker, this);
}

int CPropagationControl::PropagationWorker(CPropagationControl* control) {
    control->RunWorkerLoop();
    return 0;
}

void CPropagationControl::RunWorkerLoop() {
    CPacer pacer;
    std::uint64_t speedGeneration = m_speedGeneration.load();
    const double factor = m_speedFactor.load();
    if (factor > 0.0) {
        pacer.Restart(factor, Now());
    }
    while (m_running.load()) {
        const PassResult pass = PropagationPass();
        if (!pass.stable) {
            StopPropagation();
            OnUnstable();
            break;
        }
        RepaintAndWait();
        Pace(pacer, speedGeneration, pass.timeIncrement);
    }
}

void CPropagationControl::RepaintAndWait() {
    const std::uint64_t ticket = ++m_postedTicket;
    PostRepaint(ticket);
    // Most repaints are answered within microseconds (no frame due): a short
    // spin spares the worker the sleep and wake-up of the condition variable.
    const auto spinEnd = Clock::now() + kRepaintSpin;
    while (m_handledTicket.load(std::memory_order_acquire) < ticket && m_running.load()) {
        if (Clock::now() >= spinEnd) {
            break;
        }
        std::this_thread::yield();
    }
    std::unique_lock lock(m_waitMutex);
    m_wake.wait(lock, [&] { return m_handledTicket >= ticket || !m_running.load(); });
}

void CPropagationControl::Pace(CPacer& pacer, std::uint64_t& speedGeneration, double increment) {
    if (m_speedGeneration.load() != speedGeneration) {
        // A new speed starts a new interval from now; nothing to wait for.
        speedGeneration = m_speedGeneration.load();
        const double factor = m_speedFactor.load();
        pacer.Restart(factor, factor > 0.0 ? Now() : Clock::time_point{});
        return;
    }
    if (!pacer.IsPaced()) {
        return; // back to back: no clock, no wait
    }
    Clock::duration wait = pacer.AfterPass(increment, Now());
    std::unique_lock lock(m_waitMutex);
    while (wait > Clock::duration::zero() && m_running.load() &&
           m_speedGeneration.load() == speedGeneration) {
        m_wake.wait_for(lock, wait);
        wait = pacer.WaitAt(Now());
    }
}

void CPropagationControl::RepaintHandled(std::uint64_t ticket) {
    {
        std::lock_guard lock(m_waitMutex);
        if (ticket > m_handledTicket.load()) {
            m_handledTicket.store(ticket);
        }
    }
    m_wake.notify_all();
}
