#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>

// Which frames of a recording are due, and the worker's wait for them. Frame
// k shows the state at simulated time start + k / kFramesPerSecond; the
// worker, after a pass that made a frame due, waits until the window thread
// has captured it, so the frames follow the simulated time whatever the
// worker's speed or the frame throttle.
//
// Threads: Open, Close, Rebase and SetCaptured on the window thread; DueAt,
// Captured and IsOpen anywhere; WaitCaptured on the worker. A wait ends when
// the frames are captured, the gate closes, or keepWaiting() turns false
// (polled every few milliseconds), so a stop never waits for the window.
class CFrameGate {
public:
    static constexpr int kFramesPerSecond = 25;

    // A recording starts at simulated time `start`; frame 0 is due at once.
    void Open(float start);
    // No recording: nothing is due, a waiting worker goes on.
    void Close();
    bool IsOpen() const;
    // The time jumped (reset, load): the next frame is due at `time`.
    void Rebase(float time);

    // Frames due at simulated time `time`, frame 0 included; 0 when closed.
    std::int64_t DueAt(float time) const;
    std::int64_t Captured() const;
    // Frames up to `count` are captured; wakes the worker.
    void SetCaptured(std::int64_t count);

    // Worker: returns once every frame due at `time` is captured, the gate
    // is closed or keepWaiting() is false.
    void WaitCaptured(float time, const std::function<bool()>& keepWaiting);

private:
    std::int64_t DueLocked(float time) const;

    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_open = false;
    double m_start = 0.0;        // simulated time of frame 0, s
    std::int64_t m_captured = 0; // frames captured so far
};
