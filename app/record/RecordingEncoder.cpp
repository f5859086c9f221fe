/*
 * Passes frames from the owner's thread to an encoder thread through a bounded queue under one
 * mutex. Push adds at the back, Encode takes from the front and writes outside the lock, so a slow
 * write doesn't block a push. A write error ends Encode early, and Stop returns it.
 */
#include "app/record/RecordingEncoder.h"

CRecordingEncoder::~CRecordingEncoder() {
    Stop();
}

std::string CRecordingEncoder::Start(const std::string& fileName, int width, int height) {
    Stop();
    std::string error = m_recorder.Open(fileName, width, height);
    if (!error.empty()) {
        return error;
    }
    // No lock is needed for these resets, because Stop has joined the old thread and the new one
    // starts last.
    m_queue.clear();
    m_ending = false;
    m_error.clear();
    m_accepted = 0;
    m_dropped = 0;
    m_waited = false;
    m_thread = std::thread([this] { Encode(); });
    return {};
}

bool CRecordingEncoder::Push(Frame frame) {
    if (!IsRecording() || frame.repeat <= 0) {
        return false;
    }
    // Read before the move below; a refused frame with repeat 3 adds 3 to the dropped count.
    const int repeat = frame.repeat;
    {
        const std::lock_guard lock(m_mutex);
        if (m_queue.size() >= kQueuedFrames || !m_error.empty()) {
            m_dropped += repeat;
            return false;
        }
        m_queue.push_back(std::move(frame));
    }
    m_accepted += repeat;
    m_queued.notify_one();
    return true;
}

bool CRecordingEncoder::WaitForRoom(std::chrono::milliseconds patience) {
    if (!IsRecording()) {
        return false;
    }
    std::unique_lock lock(m_mutex);
    // An error counts as room, so a waiter wakes when the encoder fails.
    const auto hasRoom = [this] { return m_queue.size() < kQueuedFrames || !m_error.empty(); };
    if (hasRoom()) {
        return false;
    }
    m_waited = true;
    m_room.wait_for(lock, patience, hasRoom);
    return true;
}

std::string CRecordingEncoder::Stop() {
    if (!m_thread.joinable()) {
        return {};
    }
    {
        const std::lock_guard lock(m_mutex);
        // Set under the lock so the encoder can't miss it between testing its condition and
        // sleeping.
        m_ending = true;
    }
    m_queued.notify_one();
    // After the join, the recorder and m_error can be used here without the lock.
    m_thread.join();
    std::string closed = m_recorder.Close();
    return m_error.empty() ? closed : m_error;
}

double CRecordingEncoder::RecordedSeconds() const {
    return static_cast<double>(m_accepted.load()) / CFrameRecorder::kFramesPerSecond;
}

void CRecordingEncoder::Encode() {
    for (;;) {
        Frame frame;
        {
            std::unique_lock lock(m_mutex);
            m_queued.wait(lock, [this] { return m_ending || !m_queue.empty(); });
            if (m_queue.empty()) {
                return; // ending, and everything queued is written
            }
            frame = std::move(m_queue.front());
            m_queue.pop_front();
        }
        m_room.notify_all();
        const FrameView view{frame.rgba.data(), frame.width, frame.height, FramePixels::Rgba,
                             static_cast<std::size_t>(frame.width) * 4};
        for (int i = 0; i < frame.repeat; ++i) {
            if (std::string error = m_recorder.AddFrame(view); !error.empty()) {
                const std::lock_guard lock(m_mutex);
                m_error = std::move(error);
                m_queue.clear();
                m_room.notify_all();
                return;
            }
        }
    }
}
