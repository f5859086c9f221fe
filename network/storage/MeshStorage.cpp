/*
 * Sizes the node arrays once and hands out spring slots: the last released one first, otherwise
 * the next new number. Records and object room grow together, one chunk at a time. Released slots
 * form a list threaded through their own force records, so releasing needs no memory.
 */
#include "MeshStorage.h"

#include <cstring>
#include <new>
#include <stdexcept>

namespace {
constexpr std::size_t kChunkRecords = MeshStorage::kChunkMask + 1;
} // namespace

MeshStorage::MeshStorage(std::int32_t nodeCount) : m_nodeCount(nodeCount) {
    if (nodeCount > kMaxNodes) {
        throw std::length_error("MeshStorage: more nodes than the time step's offsets reach");
    }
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
    // A reused slot is not cleared: its parameters are the old ones and force[0] still holds the
    // link.
    if (m_freeSlot != kNoSlot) {
        const std::int32_t slot = m_freeSlot;
        std::memcpy(&m_freeSlot, &Force(slot).force[0], sizeof m_freeSlot);
        ++m_liveSlots;
        return slot;
    }
    const std::int32_t slot = m_nextSlot;
    if (slot >= kMaxSprings) {
        throw std::bad_alloc();
    }
    // True when the slot is the first of an uncommitted chunk: with one chunk of 16384 records,
    // slot 16383 gives 0 and slot 16384 gives 1.
    if ((static_cast<std::size_t>(slot) >> kChunkShift) == m_chunks) {
        // Everything that can fail first, so that a failure changes nothing.
        if (m_records.Base() == nullptr) {
            m_records = ReservedRegion(2 * kParameterOffset);
        }
        auto objects = std::make_unique<std::byte[]>(kChunkRecords * kSpringObjectBytes);
        // Room is made here so that push_back cannot throw after the commits. If the second commit
        // fails, m_chunks is unchanged and the next call repeats both.
        m_objectChunks.reserve(m_chunks + 1);
        const std::size_t first = m_chunks * kChunkRecords;
        m_records.Commit(first * sizeof(SpringForce), kChunkRecords * sizeof(SpringForce));
        m_records.Commit(kParameterOffset + first * sizeof(SpringParameters),
                         kChunkRecords * sizeof(SpringParameters));
        m_objectChunks.push_back(std::move(objects));
        ++m_chunks;
    }
    ++m_nextSlot;
    ++m_liveSlots;
    return slot;
}

// The link is copied as raw bits, not converted to float, which could not hold every slot number.
// Release a slot once only; a second release straight after would link it to itself.
void MeshStorage::ReleaseSpring(std::int32_t slot) noexcept {
    std::memcpy(&Force(slot).force[0], &m_freeSlot, sizeof m_freeSlot);
    m_freeSlot = slot;
    --m_liveSlots;
}
