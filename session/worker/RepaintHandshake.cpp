/*
 * Matches repaint requests with answers by ticket number and keeps the time of the next frame.
 * Post hands out the next ticket, the window thread raises the answered count to the latest one
 * posted, and WaitAnswered sleeps until that count reaches its own ticket.
 */
#include "session/worker/RepaintHandshake.h"

#include <algorithm>
#include <limits>

bool CRepaintHandshake::FrameDue(Clock::time_point now) const {
    return now.time_since_epoch().count() >= m_nextFrame.load(std::memory_order_relaxed);
}

bool CRepaintHandshake::FrameDueBeforeNextPass(Clock::time_point now, Clock::duration idle) const {
    return FrameDue(now + idle);
}

std::uint64_t CRepaintHandshake::Post() {
    return ++m_posted;
}

void CRepaintHandshake::WaitAnswered(std::uint64_t ticket, const std::atomic<bool>& running) {
    std::unique_lock lock(m_mutex);
    m_answered.wait(lock, [&] { return m_answeredTo.load() >= ticket || !running.load(); });
}

void CRepaintHandshake::FrameDrawn(Clock::time_point taken, Clock::time_point drawn) {
    // With the picture taken at 0 ms, drawn by 30 gives max(101, 80) = 101, and drawn by 200 gives
    // max(101, 250) = 250.
    const Clock::time_point due = std::max(taken + kFrameInterval, drawn + kFrameInterval / 2);
    m_nextFrame.store(due.time_since_epoch().count(), std::memory_order_relaxed);
}

void CRepaintHandshake::PictureTaken() {
    m_nextFrame.store(std::numeric_limits<Clock::rep>::max(), std::memory_order_relaxed);
    AnswerPosted();
}

void CRepaintHandshake::AnswerPosted() {
    {
        const std::lock_guard lock(m_mutex);
        m_answeredTo.store(m_posted.load());
    }
    m_answered.notify_all();
}

void CRepaintHandshake::Wake() {
    {
        // Under the mutex, so a worker between its test and its wait cannot miss it.
        const std::lock_guard lock(m_mutex);
    }
    m_answered.notify_all();
}
