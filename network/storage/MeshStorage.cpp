#include "MeshStorage.h"

MeshStorage::MeshStorage(std::int32_t nodeCount) : m_nodeCount(nodeCount) {
    const auto n = static_cast<std::size_t>(nodeCount);
    // Value-initialised: zeros until the nodes write their defaults.
    motion = std::make_unique<NodeMotion[]>(n);
    saved = std::make_unique<NodeMotion[]>(n);
    externalForce = std::make_unique<Float4[]>(n);
    totalForce = std::make_unique<Float4[]>(n);
    acceleration = std::make_unique<Float4[]>(n);
    mass = std::make_unique<float[]>(n);
    lastForceMagnitude = std::make_unique<float[]>(n);
    fixed = std::make_unique<bool[]>(n);
    visited = std::make_unique<bool[]>(n);
    springCursor = std::make_unique<std::size_t[]>(n);
}

std::int32_t MeshStorage::AllocateSpring() {
    if (!m_freeSlots.empty()) {
        const std::int32_t slot = m_freeSlots.back();
        m_freeSlots.pop_back();
        return slot;
    }
    const std::int32_t slot = m_nextSlot;
    if ((static_cast<std::size_t>(slot) >> kChunkShift) == m_chunks.size()) {
        m_chunkStarts.reserve(m_chunks.size() + 1);
        m_chunks.push_back(std::make_unique<SpringSlot[]>(kChunkMask + 1));
        m_chunkStarts.push_back(m_chunks.back().get());
    }
    ++m_nextSlot;
    return slot;
}

void MeshStorage::ReleaseSpring(std::int32_t slot) {
    if (!m_closing) {
        m_freeSlots.push_back(slot);
    }
}
