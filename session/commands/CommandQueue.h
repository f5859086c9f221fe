#pragma once

#include "session/commands/WorldCommand.h"

#include <atomic>
#include <deque>
#include <mutex>
#include <vector>

// The commands submitted and not yet applied, in submission order. Any thread
// pushes; whoever holds the world's lock takes them out and applies them, so
// two threads' commands are applied in the order they were pushed. The
// submitter's outcome slot is written by whoever applies its command, under
// the world's lock.
class CCommandQueue {
public:
    struct Pending {
        WorldCommand command;
        CommandOutcome* outcome = nullptr; // the submitter's; null: nobody waits for it
    };

    void Push(WorldCommand command, CommandOutcome* outcome);
    // Cheap enough for every pass: one atomic load when nothing is queued.
    bool Empty() const { return m_count.load(std::memory_order_acquire) == 0; }
    // Everything queued, oldest first; the queue is empty after.
    std::vector<Pending> TakeAll();

private:
    std::mutex m_mutex;
    std::deque<Pending> m_pending;
    std::atomic<std::size_t> m_count{0}; // m_pending's size, read without the mutex
};
