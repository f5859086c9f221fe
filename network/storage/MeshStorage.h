#pragma once

#include "ReservedRegion.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

// The half of a spring's record that the node updates read: the force on the
// first end from the last evaluation, with its magnitude k (L0 - L) in element 3.
struct alignas(16) SpringForce {
    float force[4];
};

// The half of a spring's record that only the evaluation reads.
struct alignas(16) SpringParameters {
    float restLength;
    float damping;
    float springConstant;
    float preTension;
};

// A node's position and velocity side by side: the spring law reads both of
// both ends. Element 3 of each is unused.
struct alignas(32) NodeMotion {
    float position[4];
    float velocity[4];
};

struct alignas(16) Float4 {
    float v[4];
};

// The state of nodes and springs in flat arrays: a mesh's, or a single node's
// made on its own. The fields of the CNode and CSpring objects are views of
// these arrays, so whatever reads or writes a field between steps sees what
// the time step sees.
//
// Node arrays are sized once. A spring's record is two halves, its force and
// its parameters, each in an array of its own that one reserved range of
// address space holds, so that a slot is reached from the array's start by a
// 32-bit byte offset and never moves. The range (address space for
// kMaxSprings records, 8 GiB; no memory) is reserved with the first slot. The arrays are committed
// in chunks as springs are created; slots are handed out and returned as springs are created and
// deleted. Each slot has room for the spring object beside its record (the objects are made and
// destroyed by their owners, the nodes). Handing out and returning a slot allocates nothing but a
// new chunk now and then, and returning one never throws.
class MeshStorage {
public:
    // Throws std::length_error for more nodes than 32-bit offsets reach.
    explicit MeshStorage(std::int32_t nodeCount);
    MeshStorage(const MeshStorage&) = delete;
    MeshStorage& operator=(const MeshStorage&) = delete;

    std::int32_t NodeCount() const { return m_nodeCount; }

    // A free slot; throws std::bad_alloc (and changes nothing) when a chunk
    // cannot be had or every slot is in use.
    std::int32_t AllocateSpring();
    void ReleaseSpring(std::int32_t slot) noexcept;
    // Slots in use.
    std::int64_t SpringCount() const { return m_liveSlots; }
    SpringForce& Force(std::int32_t slot) { return Forces()[slot]; }
    SpringParameters& Parameters(std::int32_t slot) { return ParameterRecords()[slot]; }
    // The starts of the two arrays; null until a slot was handed out.
    SpringForce* Forces() { return reinterpret_cast<SpringForce*>(m_records.Base()); }
    SpringParameters* ParameterRecords() {
        std::byte* const base = m_records.Base();
        return base != nullptr ? reinterpret_cast<SpringParameters*>(base + kParameterOffset)
                               : nullptr;
    }
    // The parameter half of the record whose force half is `force`: both
    // halves of a slot lie a fixed distance apart.
    static SpringParameters* ParametersOf(SpringForce* force) {
        return reinterpret_cast<SpringParameters*>(reinterpret_cast<std::byte*>(force) +
                                                   kParameterOffset);
    }
    static const SpringParameters* ParametersOf(const SpringForce* force) {
        return reinterpret_cast<const SpringParameters*>(reinterpret_cast<const std::byte*>(force) +
                                                         kParameterOffset);
    }
    std::int32_t SlotOf(const SpringForce* force) const {
        return static_cast<std::int32_t>(force -
                                         reinterpret_cast<const SpringForce*>(m_records.Base()));
    }
    // Room for the spring object of `slot`: kSpringObjectBytes, aligned for a pointer.
    void* SpringObject(std::int32_t slot) {
        return m_objectChunks[static_cast<std::size_t>(slot) >> kChunkShift].get() +
               (static_cast<std::size_t>(slot) & kChunkMask) * kSpringObjectBytes;
    }
    const void* SpringObject(std::int32_t slot) const {
        return m_objectChunks[static_cast<std::size_t>(slot) >> kChunkShift].get() +
               (static_cast<std::size_t>(slot) & kChunkMask) * kSpringObjectBytes;
    }
    // Slots handed out so far, including released ones: every slot is below it.
    std::int32_t SpringSlotLimit() const { return m_nextSlot; }

    static constexpr int kChunkShift = 14;
    static constexpr std::size_t kChunkMask = (std::size_t{1} << kChunkShift) - 1;
    static constexpr std::size_t kSpringObjectBytes = 24;
    // Slots and nodes that 32-bit byte offsets reach (the time step's tables).
    static constexpr std::int64_t kMaxSprings = std::int64_t{1} << 28;
    static constexpr std::int64_t kMaxNodes = std::int64_t{1} << 27;
    static_assert(kMaxSprings * sizeof(SpringForce) <= (std::uint64_t{1} << 32) &&
                  kMaxNodes * sizeof(NodeMotion) <= (std::uint64_t{1} << 32));

    // Counts every change of a spring list of a node that uses this storage,
    // so that the time step knows when to rebuild its tables.
    std::uint64_t TopologyVersion() const { return m_topologyVersion; }
    void TopologyChanged() noexcept { ++m_topologyVersion; }

    std::unique_ptr<NodeMotion[]> motion; // current position and velocity
    std::unique_ptr<NodeMotion[]> saved;  // state at the start of the step
    std::unique_ptr<Float4[]> externalForce;
    std::unique_ptr<Float4[]> totalForce;
    std::unique_ptr<Float4[]> acceleration;
    std::unique_ptr<float[]> mass;
    std::unique_ptr<float[]> lastForceMagnitude;
    std::unique_ptr<bool[]> fixed;
    std::unique_ptr<bool[]> visited;
    std::unique_ptr<std::size_t[]> springCursor;
    // The arrays above take this much per node (memory estimates).
    static constexpr std::size_t kBytesPerNode = 2 * sizeof(NodeMotion) + 3 * sizeof(Float4) +
                                                 2 * sizeof(float) + 2 * sizeof(bool) +
                                                 sizeof(std::size_t);
    // A spring's record and the room for its object (memory estimates).
    static constexpr std::size_t kBytesPerSpring =
        sizeof(SpringForce) + sizeof(SpringParameters) + kSpringObjectBytes;

private:
    static constexpr std::int32_t kNoSlot = -1;
    static constexpr std::size_t kParameterOffset =
        static_cast<std::size_t>(kMaxSprings) * sizeof(SpringForce);

    std::int32_t m_nodeCount;
    ReservedRegion m_records; // reserved with the first slot: forces, then parameters
    std::size_t m_chunks = 0; // committed
    std::vector<std::unique_ptr<std::byte[]>> m_objectChunks;
    // Released slots, each naming the next in its force half's first element.
    std::int32_t m_freeSlot = kNoSlot;
    std::int32_t m_nextSlot = 0;
    std::int64_t m_liveSlots = 0;
    std::uint64_t m_topologyVersion = 0;
};
