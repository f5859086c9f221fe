#include "app/PropagationControl.h"

#include <system_error>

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

std::thread CPropagationControl::LaunchWorker() {
    return std::thread(&CPropagationControl::PropagationWorker, this);
}

int CPropagationControl::PropagationWorker(CPropagationControl* control) {
    control->RunWorkerLoop();
    return 0;
}

void CPropagationControl::RunWorkerLoop() {
    while (m_running.load()) {
        PropagationPass();
        RepaintAndWait();
    }
}

void CPropagationControl::RepaintAndWait() {
    const std::uint64_t ticket = ++m_postedTicket;
    PostRepaint(ticket);
    std::unique_lock lock(m_waitMutex);
    m_wake.wait(lock, [&] { return m_handledTicket >= ticket || !m_running.load(); });
}

void CPropagationControl::RepaintHandled(std::uint64_t ticket) {
    {
        std::lock_guard lock(m_waitMutex);
        if (ticket > m_handledTicket) {
            m_handledTicket = ticket;
        }
    }
    m_wake.notify_all();
}
