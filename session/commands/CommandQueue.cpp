/*
 * Keeps pending commands under a mutex and mirrors their number in an atomic, which both functions
 * store before unlocking.
 */
#include "session/commands/CommandQueue.h"

#include <iterator>
#include <utility>

void CCommandQueue::Push(WorldCommand command, CommandOutcome* outcome) {
    const std::lock_guard lock(m_mutex);
    m_pending.push_back({std::move(command), outcome});
    m_count.store(m_pending.size(), std::memory_order_release);
}

std::vector<CCommandQueue::Pending> CCommandQueue::TakeAll() {
    const std::lock_guard lock(m_mutex);
    std::vector<Pending> taken(std::make_move_iterator(m_pending.begin()),
                               std::make_move_iterator(m_pending.end()));
    // The moved-from elements are still in the deque until this clears them.
    m_pending.clear();
    m_count.store(0, std::memory_order_release);
    return taken;
}
