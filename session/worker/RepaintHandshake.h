#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>

// The worker's side of the picture: after a pass it asks for a frame only
// when one is due, and then waits until the window has taken its picture of
// the mesh (not until the frame is rendered). Passes between frames run
// without waiting for the window thread. The next frame is due a frame
// interval after the last one's picture was taken, but never sooner than half
// an interval after it was drawn: quick frames keep the throttle's pace, and
// however long a frame takes to render, the window thread keeps time for input
// and timers in between.
//
// Threads: FrameDue, Post and WaitAnswered run on the worker; FrameDrawn,
// AnswerPosted and Wake on the window thread (Wake also on whoever stops the
// worker). Every wait ends at a Wake, so a stop never waits for a repaint
// the window thread cannot serve.
class CRepaintHandshake {
public:
    using Clock = std::chrono::steady_clock;

    // Shortest time between two frames the worker asks for; a little over the
    // frame throttle's 0.1 s, so that a frame asked for is one the throttle lets through.
    static constexpr std::chrono::milliseconds kFrameInterval{101};

    // Worker: true when a frame is due at `now` (none drawn for kFrameInterval).
    bool FrameDue(Clock::time_point now) const;
    // Worker: true when a frame is due by the time the next pass starts,
    // `idle` after `now` (the pacer's wait): the mesh stays as this pass left
    // it until then, so the frame, drawn when the throttle lets it through,
    // shows this pass. Passes paced exactly a frame interval apart are each
    // drawn, not every other one.
    bool FrameDueBeforeNextPass(Clock::time_point now, Clock::duration idle) const;
    // Worker: asks for a frame; returns its ticket.
    std::uint64_t Post();
    // Worker: waits until the ticket is answered or `running` is cleared.
    void WaitAnswered(std::uint64_t ticket, const std::atomic<bool>& running);

    // Window thread: a frame whose picture was taken at `taken` was drawn by
    // `drawn`; the next one is due at the later of taken + kFrameInterval and
    // drawn + kFrameInterval / 2.
    void FrameDrawn(Clock::time_point taken, Clock::time_point drawn);
    // Window thread: the picture of the mesh is taken and the frame is about
    // to be rendered. Answers every request posted so far; no frame is due
    // again until FrameDrawn says when, so the worker never waits on a frame
    // that is still rendering.
    void PictureTaken();
    // Window thread: answers every request posted so far (no frame is drawn).
    void AnswerPosted();
    // Wakes a waiting worker (a stop).
    void Wake();

private:
    std::mutex m_mutex;
    std::condition_variable m_answered;
    std::atomic<std::uint64_t> m_posted{0};     // written by the worker
    std::atomic<std::uint64_t> m_answeredTo{0}; // written under m_mutex
    std::atomic<Clock::rep> m_nextFrame{0};     // time since epoch at which a frame is due
};
