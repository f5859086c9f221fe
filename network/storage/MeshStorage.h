#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

// What a spring keeps between evaluations, in one 32-byte record.
struct SpringSlot {
    float force[4]; // force on the first end; element 3 holds the force magnitude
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
// Node arrays are sized once. Spring records live in fixed-size chunks that
// never move, handed out as springs are created and returned when they are
// deleted; each slot has room for the spring object beside its record (the
// objects are made and destroyed by their owners, the nodes). Handing out and
// returning a slot allocates nothing but a new chunk now and then, and
// returning one never throws.
class MeshStorage {
public:
    explicit MeshStorage(std::int32_t nodeCount);
    MeshStorage(const MeshStorage&) = delete;
    MeshStorage& operator=(const MeshStorage&) = delete;

    std::int32_t NodeCount() const { return m_nodeCount; }

    // A free slot; throws std::bad_alloc (and changes nothing) when a chunk
    // cannot be had.
    std::int32_t AllocateSpring();
    void ReleaseSpring(std::int32_t slot) noexcept;
    // Slots in use.
    std::int64_t SpringCount() const { return m_liveSlots; }
    SpringSlot& Spring(std::int32_t slot) {
        return m_chunks[static_cast<std::size_t>(slot) >> kChunkShift]
                       [static_cast<std::size_t>(slot) & kChunkMask];
    }
    // Room for the spring object of `slot`: kSpringObjectBytes, aligned for a pointer.
    void* SpringObject(std::int32_t slot) {
        return m_objectChunks[static_cast<std::size_t>(slot) >> kChunkShift].get() +
               (static_cast<std::size_t>(slot) & kChunkMask) * kSpringObjectBytes;
    }
    // Slots handed out so far, including released ones: every slot is below it.
    std::int32_t SpringSlotLimit() const { return m_nextSlot; }
    SpringSlot* const* Chunks() { return m_chunkStarts.data(); }
    static constexpr int kChunkShift = 14;
    static constexpr std::size_t kChunkMask = (std::size_t{1} << kChunkShift) - 1;
    static constexpr std::size_t kSpringObjectBytes = 72;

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
    static constexpr std::size_t kBytesPerSpring = sizeof(SpringSlot) + kSpringObjectBytes;

private:
    static constexpr std::int32_t kNoSlot = -1;

    std::int32_t m_nodeCount;
    std::vector<std::unique_ptr<SpringSlot[]>> m_chunks;
    std::vector<std::unique_ptr<std::byte[]>> m_objectChunks;
    std::vector<SpringSlot*> m_chunkStarts; // m_chunks[i].get()
    // Released slots, each naming the next in its record's first element.
    std::int32_t m_freeSlot = kNoSlot;
    std::int32_t m_nextSlot = 0;
    std::int64_t m_liveSlots = 0;
    std::uint64_t m_topologyVersion = 0;
};
