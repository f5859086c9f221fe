#pragma once

#include "recording/FrameRecorder.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// A recording fed from the window thread and encoded on a thread of its own:
// frames wait in a short queue; when the disk or the encoder falls behind,
// a pusher that keeps every frame waits for room first (WaitForRoom), and
// frames pushed into a full queue are dropped and counted.
//
// Threads: Start, Push, Stop and the queries on the owner's thread; the
// encoder thread only takes frames from the queue and writes them.
class CRecordingEncoder {
public:
    // RGBA rows top down, shown `repeat` times in a row.
    struct Frame {
        std::vector<std::uint8_t> rgba;
        int width = 0;
        int height = 0;
        int repeat = 1;
    };
    static constexpr std::size_t kQueuedFrames = 8;

    CRecordingEncoder() = default;
    CRecordingEncoder(const CRecordingEncoder&) = delete;
    CRecordingEncoder& operator=(const CRecordingEncoder&) = delete;
    ~CRecordingEncoder(); // Stop

    // Opens the file (a video, or a PNG series for a ".png" name) for frames
    // of width x height and starts the encoder. Empty on success, else the message.
    std::string Start(const std::string& fileName, int width, int height);
    // Queues the frame; false, counting its pictures as dropped, when the
    // queue is full or the recording has failed.
    bool Push(Frame frame);
    // Waits until the queue has room for a frame (or the recording failed or
    // ended), at most `patience`: a recording that keeps every frame waits
    // for the encoder instead of dropping. True when it had to wait.
    bool WaitForRoom(std::chrono::milliseconds patience);
    // Whether some frame had to wait for the encoder since Start.
    bool HasWaited() const { return m_waited.load(); }
    // Encodes what is queued, finishes the file and ends the thread. Empty
    // on success, else the first message. Nothing to do when not recording.
    std::string Stop();

    bool IsRecording() const { return m_thread.joinable(); }
    // Pictures accepted so far, as seconds of video.
    double RecordedSeconds() const;
    std::int64_t DroppedFrames() const { return m_dropped.load(); }

private:
    void Encode();

    CFrameRecorder m_recorder; // the encoder thread's while it runs
    std::thread m_thread;
    std::mutex m_mutex;
    std::condition_variable m_queued;
    std::condition_variable m_room; // a frame left the queue, or the encoder ended
    std::deque<Frame> m_queue;      // under m_mutex
    bool m_ending = false;          // under m_mutex
    std::string m_error;            // under m_mutex
    std::atomic<std::int64_t> m_accepted{0};
    std::atomic<std::int64_t> m_dropped{0};
    std::atomic<bool> m_waited{false};
};
