#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace step {

// Nodes per block of the fused sweep: the springs whose higher end lies in a
// block are evaluated together, then the nodes that no later evaluation reads.
constexpr std::int32_t kBlockNodes = 64;

// The connections of a mesh in the form the time step walks: every node's
// spring list as index ranges (CSR) in attachment order, each spring's ends,
// and the order of the fused sweep. Built from the nodes' lists whenever they
// change; nothing here depends on positions, flags or parameters.
struct Topology {
    // The owner fills nodeCount, slotLimit, entryStart, entry and slotEnds
    // (ends of unused records -1); Finish derives the rest. An end at or past
    // nodeCount (a node array longer than the mesh's count) is read but never
    // updated.
    void Finish();

    std::int32_t nodeCount = 0;
    std::int32_t slotLimit = 0;
    std::vector<std::int32_t> entryStart; // node n's entries: [entryStart[n], entryStart[n+1])
    // The entry's spring record, with the node's sign in the top bit (set: -1).
    std::vector<std::uint32_t> entry;
    std::vector<std::array<std::int32_t, 2>> slotEnds; // by record: first and second end
    // Every spring once, ordered by its higher end (then by first appearance).
    std::vector<std::int32_t> springs;
    // Per block b: springs (in `springs`) whose higher end lies below block b's end.
    std::vector<std::int32_t> springsBefore;
    // Per block b: leading nodes that no evaluation of a later block reads.
    std::vector<std::int32_t> finalBefore;

    std::int32_t BlockCount() const { return (nodeCount + kBlockNodes - 1) / kBlockNodes; }
    std::int32_t OtherEnd(std::int32_t node, std::int32_t slot) const {
        const auto& ends = slotEnds[static_cast<std::size_t>(slot)];
        return ends[0] == node ? ends[1] : ends[0];
    }
    static std::int32_t SlotOf(std::uint32_t entry) {
        return static_cast<std::int32_t>(entry & 0x7FFFFFFFu);
    }
    static float SignOf(std::uint32_t entry) { return (entry >> 31) != 0 ? -1.0f : 1.0f; }
    // The spring's higher end, at most the last node.
    std::int32_t HigherEnd(std::int32_t slot) const {
        const auto& ends = slotEnds[static_cast<std::size_t>(slot)];
        const std::int32_t higher = ends[0] > ends[1] ? ends[0] : ends[1];
        return higher < nodeCount ? higher : nodeCount - 1;
    }
};

} // namespace step
