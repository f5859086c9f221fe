/*
 * Splits a node count into blocks and sizes their partial sums: 600 nodes by 256 round up to 3,
 * none still give 1.
 */
#include "Blocks.h"

namespace integrate {

void Blocks::Prepare(std::int32_t count, step::ThreadPool& pool, std::int32_t blockNodes) {
    m_count = count;
    m_blockNodes = blockNodes;
    m_blocks = std::max<std::int32_t>(1, (count + blockNodes - 1) / blockNodes);
    m_pool = &pool;
    m_partial.assign(static_cast<std::size_t>(m_blocks), 0.0);
    m_partial2.assign(static_cast<std::size_t>(m_blocks), 0.0);
}

} // namespace integrate
