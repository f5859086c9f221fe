/*
 * Compares two counts, the frames due at a simulated time and the frames captured, both guarded by
 * one mutex. DueLocked derives the first from m_start; WaitCaptured holds its caller while the
 * second lags behind. Each change is made under the lock and then announced.
 */
#include "app/record/FrameGate.h"

#include <chrono>
#include <cmath>

namespace {
// A frame counts as due this fraction of a frame early: the single-precision
// sum of the increments lands a little below k / 25 s.
constexpr double kDueTolerance = 1e-3;
constexpr std::chrono::milliseconds kPoll{5};
} // namespace

void CFrameGate::Open(float start) {
    {
        const std::lock_guard lock(m_mutex);
        m_open = true;
        m_start = start;
        m_captured = 0;
    }
    m_changed.notify_all();
}

void CFrameGate::Close() {
    {
        const std::lock_guard lock(m_mutex);
        m_open = false;
    }
    m_changed.notify_all();
}

bool CFrameGate::IsOpen() const {
    const std::lock_guard lock(m_mutex);
    return m_open;
}

void CFrameGate::Rebase(float time) {
    {
        const std::lock_guard lock(m_mutex);
        // Moves the start back by the length already captured, so numbering goes on. With 50
        // frames captured and time 0 the start becomes -2 s, and 51 frames are due at once.
        m_start = static_cast<double>(time) -
                  static_cast<double>(m_captured) / static_cast<double>(kFramesPerSecond);
    }
    m_changed.notify_all();
}

std::int64_t CFrameGate::DueLocked(float time) const {
    if (!m_open) {
        return 0;
    }
    const double frames = (static_cast<double>(time) - m_start) * kFramesPerSecond;
    // Written as a negation so that a NaN time also gives 0.
    if (!(frames > -kDueTolerance)) {
        return 0;
    }
    return static_cast<std::int64_t>(std::floor(frames + kDueTolerance)) + 1;
}

std::int64_t CFrameGate::DueAt(float time) const {
    const std::lock_guard lock(m_mutex);
    return DueLocked(time);
}

std::int64_t CFrameGate::Captured() const {
    const std::lock_guard lock(m_mutex);
    return m_captured;
}

void CFrameGate::SetCaptured(std::int64_t count) {
    {
        const std::lock_guard lock(m_mutex);
        // The count never goes down here; a late smaller value changes nothing.
        if (count > m_captured) {
            m_captured = count;
        }
    }
    m_changed.notify_all();
}

void CFrameGate::WaitCaptured(float time, const std::function<bool()>& keepWaiting) {
    std::unique_lock lock(m_mutex);
    while (m_open && m_captured < DueLocked(time)) {
        // keepWaiting runs without the lock, so other threads can use the gate meanwhile. A
        // notification sent in that gap is missed, which the timeout of kPoll makes up for.
        lock.unlock();
        if (!keepWaiting()) {
            return;
        }
        lock.lock();
        m_changed.wait_for(lock, kPoll);
    }
}
