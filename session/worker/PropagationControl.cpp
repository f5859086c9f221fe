/*
 * Runs simulation passes on a worker thread that the owner starts, stops and paces. Each turn of
 * the loop runs one pass, works out the wait before the next, offers a frame, then sleeps off what
 * is left of that wait. The pacer is a local of the loop, so a new speed reaches it only through
 * the atomic factor and its counter. Stopping clears the flag before waking, because both waits
 * test it again on waking.
 */
#include "session/worker/PropagationControl.h"

#include <system_error>
#include <utility>

CPropagationControl::CPropagationControl(Hooks hooks) : m_hooks(std::move(hooks)) {}

CPropagationControl::~CPropagationControl() {
    StopWorker();
}

CPropagationControl::StartResult CPropagationControl::StartPropagation() {
    if (m_running.load()) {
        return StartResult::AlreadyRunning;
    }
    // A worker told to stop may still be finishing its pass.
    if (m_worker.joinable()) {
        // A worker that ended by itself after an unstable pass is still joinable, and assigning to
        // a joinable std::thread would terminate the program.
        m_worker.join();
    }
    m_running.store(true);
    try {
        auto body = [this] { RunWorkerLoop(); };
        m_worker = m_hooks.launch ? m_hooks.launch(body) : std::thread(body);
    } catch (const std::system_error&) {
        // Taken back, or the next start would answer AlreadyRunning with no thread behind it.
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
    m_handshake.Wake();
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

void CPropagationControl::RunWorkerLoop() {
    CPacer pacer;
    // Read before the factor, while SetSpeed stores the factor before counting: a change between
    // the two reads leaves an old count here, which PassWait notices and answers with a restart.
    std::uint64_t speedGeneration = m_speedGeneration.load();
    const double factor = m_speedFactor.load();
    if (factor > 0.0) {
        pacer.Restart(factor, Now());
    }
    while (m_running.load()) {
        const PassResult pass = m_hooks.pass();
        if (!pass.stable) {
            // This runs on the worker itself, so it may only signal; StopWorker would have the
            // thread join itself.
            StopPropagation();
            if (m_hooks.onUnstable) {
                m_hooks.onUnstable();
            }
            break;
        }
        const Clock::duration wait = PassWait(pacer, speedGeneration, pass.timeIncrement);
        RepaintWhenDue(wait);
        Pace(pacer, speedGeneration, wait);
    }
}

void CPropagationControl::RepaintWhenDue(Clock::duration idle) {
    if (!m_hooks.postRepaint ||
        !m_handshake.FrameDueBeforeNextPass(CRepaintHandshake::Clock::now(), idle)) {
        return; // no frame due: the window thread is not waited for
    }
    const std::uint64_t ticket = m_handshake.Post();
    m_hooks.postRepaint();
    m_handshake.WaitAnswered(ticket, m_running);
}

CPropagationControl::Clock::duration
CPropagationControl::PassWait(CPacer& pacer, std::uint64_t& speedGeneration, double increment) {
    if (m_speedGeneration.load() != speedGeneration) {
        // A new speed starts a new interval from now; nothing to wait for.
        speedGeneration = m_speedGeneration.load();
        const double factor = m_speedFactor.load();
        pacer.Restart(factor, factor > 0.0 ? Now() : Clock::time_point{});
        return Clock::duration::zero();
    }
    if (!pacer.IsPaced()) {
        return Clock::duration::zero(); // back to back: no clock, no wait
    }
    return pacer.AfterPass(increment, Now());
}

void CPropagationControl::Pace(const CPacer& pacer, std::uint64_t speedGeneration,
                               Clock::duration wait) {
    if (wait <= Clock::duration::zero()) {
        return;
    }
    wait = pacer.WaitAt(Now()); // less the time the frame's answer took
    std::unique_lock lock(m_waitMutex);
    while (wait > Clock::duration::zero() && m_running.load() &&
           m_speedGeneration.load() == speedGeneration) {
        // The wait can end early or spuriously, so the rest is measured again by the pacing clock,
        // which SetClock may have replaced.
        m_wake.wait_for(lock, wait);
        wait = pacer.WaitAt(Now());
    }
}
