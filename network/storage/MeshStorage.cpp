#include "MeshStorage.h"

#include <cstring>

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
    if (m_freeSlot != kNoSlot) {
        const std::int32_t slot = m_freeSlot;
        std::memcpy(&m_freeSlot, &Spring(slot).force[0], sizeof m_freeSlot);
        ++m_liveSlots;
        return slot;
    }
    const std::int32_t slot = m_nextSlot;
    if ((static_cast<std::size_t>(slot) >> kChunkShift) == m_chunks.size()) {
        // Everything that can fail first, so that a failure changes nothing.
        auto records = std::make_unique<SpringSlot[]>(kChunkMask + 1);
        auto objects = std::make_unique<std::byte[]>((kChunkMask + 1) * kSpringObjectBytes);
        m_chunks.reserve(m_chunks.size() + 1);
        m_objectChunks.reserve(m_chunks.size() + 1);
        m_chunkStarts.reserve(m_chunks.size() + 1);
        m_chunkStarts.push_back(records.get());
        m_chunks.push_back(std::move(records));
        m_objectChunks.push_back(std::move(objects));
    }
    ++m_nextSlot;
    ++m_liveSlots;
    return slot;
}

void MeshStorage::ReleaseSpring(std::int32_t slot) noexcept {
    std::memcpy(&Spring(slot).force[0], &m_freeSlot, sizeof m_freeSlot);
    m_freeSlot = slot;
    --m_liveSlots;
}
