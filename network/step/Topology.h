#pragma once

#include "network/storage/MeshStorage.h"

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace step {

// Nodes per block of the fused sweep: the springs whose higher end lies in a
// block are evaluated together, then the nodes that no later evaluation reads.
constexpr std::int32_t kBlockNodes = 64;

// A spring as the evaluation reads it: byte offsets of its two ends' motion
// and of its record halves, so that the gathers index the arrays directly.
struct PassSpring {
    std::uint32_t first;  // into the NodeMotion array
    std::uint32_t second; // into the NodeMotion array
    std::uint32_t record; // into the SpringForce and SpringParameters arrays

    static PassSpring Of(std::int32_t firstEnd, std::int32_t secondEnd, std::int32_t slot) {
        return {static_cast<std::uint32_t>(firstEnd) * std::uint32_t{sizeof(NodeMotion)},
                static_cast<std::uint32_t>(secondEnd) * std::uint32_t{sizeof(NodeMotion)},
                static_cast<std::uint32_t>(slot) * std::uint32_t{sizeof(SpringForce)}};
    }
    std::int32_t FirstEnd() const { return static_cast<std::int32_t>(first / sizeof(NodeMotion)); }
    std::int32_t SecondEnd() const {
        return static_cast<std::int32_t>(second / sizeof(NodeMotion));
    }
    std::array<std::int32_t, 2> Ends() const { return {FirstEnd(), SecondEnd()}; }
    std::int32_t Slot() const { return static_cast<std::int32_t>(record / sizeof(SpringForce)); }
};

// The connections of a mesh in the form the time step walks: every node's
// spring list as a range of entries in attachment order, every spring once
// with its ends, and the order of the fused sweep. Built from the nodes'
// lists whenever they change; nothing here depends on positions, flags or
// parameters.
struct Topology {
    // The owner fills nodeCount, slotLimit, entryStart and entries, and hands
    // the ends of each record the entries name; Finish derives the rest. An
    // end at or past nodeCount (a node array longer than the mesh's count) is
    // read but never updated.
    using EndsOf = std::function<std::array<std::int32_t, 2>(std::int32_t slot)>;
    void Finish(const EndsOf& endsOf);

    std::int32_t nodeCount = 0;
    std::int32_t slotLimit = 0;
    std::vector<std::int32_t> entryStart; // node n's entries: [entryStart[n], entryStart[n+1])
    // An entry: the byte offset of the spring's force half, with kSecondEnd
    // set where the node is the spring's second end (sign -1).
    std::vector<std::uint32_t> entries;
    // Every spring once, ordered by its higher end (then by first appearance).
    std::vector<PassSpring> springs;
    // By record: its place in `springs`, -1 unused. Empty until IndexSprings:
    // the explicit step never reads a spring by its record, and a large mesh
    // is spared the table.
    std::vector<std::int32_t> springAt;
    // Per block b: springs (in `springs`) whose higher end lies below block b's end.
    std::vector<std::int32_t> springsBefore;
    // Per block b: leading nodes that no evaluation of a later block reads.
    std::vector<std::int32_t> finalBefore;
    // Different for every Finish in the process (0: never finished), so that
    // a reader can keep tables derived from these and know when they are stale.
    std::uint64_t id = 0;

    // A bit below the records' 16-byte granularity; 8 so that twice it is
    // the byte offset of the -1 row of a table of two sign rows.
    static constexpr std::uint32_t kSecondEnd = 8;
    static std::uint32_t Entry(std::int32_t slot, bool secondEnd) {
        return static_cast<std::uint32_t>(slot) * std::uint32_t{sizeof(SpringForce)} |
               (secondEnd ? kSecondEnd : 0u);
    }
    static std::uint32_t RecordOf(std::uint32_t entry) { return entry & ~kSecondEnd; }
    static std::int32_t SlotOf(std::uint32_t entry) {
        return static_cast<std::int32_t>(entry / sizeof(SpringForce));
    }
    static bool IsSecondEnd(std::uint32_t entry) { return (entry & kSecondEnd) != 0; }
    static float SignOf(std::uint32_t entry) { return IsSecondEnd(entry) ? -1.0f : 1.0f; }

    std::int32_t BlockCount() const { return (nodeCount + kBlockNodes - 1) / kBlockNodes; }
    // Fills springAt (once); SpringOf, Ends and OtherEnd read it.
    void IndexSprings();
    bool Indexed() const { return springAt.size() == static_cast<std::size_t>(slotLimit); }
    const PassSpring& SpringOf(std::int32_t slot) const {
        return springs[static_cast<std::size_t>(springAt[static_cast<std::size_t>(slot)])];
    }
    std::array<std::int32_t, 2> Ends(std::int32_t slot) const { return SpringOf(slot).Ends(); }
    std::int32_t OtherEnd(std::int32_t node, std::int32_t slot) const {
        const auto ends = Ends(slot);
        return ends[0] == node ? ends[1] : ends[0];
    }
    // The spring's higher end, at most the last node.
    static std::int32_t HigherEnd(const std::array<std::int32_t, 2>& ends, std::int32_t count) {
        const std::int32_t higher = ends[0] > ends[1] ? ends[0] : ends[1];
        return higher < count ? higher : count - 1;
    }
};

} // namespace step
