/*
 * Sizes the blocks, thread pool and partial sums for a node count; it must run before any loop or
 * sum, which use the pool unchecked.
 */
#include "Blocks.h"

#include <thread>

namespace integrate {

void Blocks::Prepare(std::int32_t count, int requestedThreads) {
    m_count = count;
    // Rounds up: 257 nodes make two blocks, and zero nodes still make one, empty.
    m_blocks = std::max<std::int32_t>(1, (count + kBlockNodes - 1) / kBlockNodes);
    int threads = requestedThreads;
    if (threads <= 0) {
        // As the explicit step: small bodies are over before threads pay.
        static const int hardware = static_cast<int>(std::thread::hardware_concurrency());
        threads = count < 4096 ? 1 : std::min(std::max(hardware, 1), 8);
    }
    // Threads take whole blocks, so more threads than blocks would idle.
    threads = std::max(1, std::min(threads, static_cast<int>(m_blocks)));
    if (!m_pool || m_pool->Threads() != threads) {
        m_pool.reset();
        m_pool = std::make_unique<step::ThreadPool>(threads);
    }
    m_partial.assign(static_cast<std::size_t>(m_blocks), 0.0);
    m_partial2.assign(static_cast<std::size_t>(m_blocks), 0.0);
}

} // namespace integrate
