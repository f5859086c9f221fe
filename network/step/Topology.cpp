/*
 * Turns the entry lists of a mesh into the tables the fused sweep walks: each spring once, sorted
 * by higher end, and for each block of nodes how many springs and final nodes lie behind it.
 * Finish works in stages that feed each other: the prefix sums that place the springs also give
 * springsBefore, and the placed springs tell when each node was last read, which gives
 * finalBefore. IndexSprings is a separate step on the finished springs, and a new Finish empties
 * its table.
 */
#include "Topology.h"

#include <algorithm>
#include <atomic>

namespace step {

void Topology::Finish(const EndsOf& endsOf) {
    static std::atomic<std::uint64_t> finished{0};
    id = ++finished;
    const auto nodesSize = static_cast<std::size_t>(nodeCount);
    const std::int32_t count = nodeCount;
    constexpr std::uint8_t kUnused = 0;
    constexpr std::uint8_t kSeen = 1;
    constexpr std::uint8_t kPlaced = 2;

    // Springs by higher end: a counting sort in the order of first appearance.
    springAt.clear();
    // Both ends' lists can name a spring, so a state per slot lets the first pass count it once
    // and the second place it once.
    std::vector<std::uint8_t> state(static_cast<std::size_t>(slotLimit), kUnused);
    // Counts go one element up so that the sums become first indices: higher ends 1, 1, 2 among 3
    // nodes give 0, 0, 2, 1 and then 0, 0, 2, 3.
    std::vector<std::int32_t> start(nodesSize + 1, 0);
    std::size_t springCount = 0;
    for (const std::uint32_t e : entries) {
        const std::int32_t slot = SlotOf(e);
        if (state[static_cast<std::size_t>(slot)] == kUnused) {
            state[static_cast<std::size_t>(slot)] = kSeen;
            ++start[static_cast<std::size_t>(HigherEnd(endsOf(slot), count)) + 1];
            ++springCount;
        }
    }
    for (std::size_t n = 0; n < nodesSize; ++n) {
        start[n + 1] += start[n];
    }
    springs.assign(springCount, PassSpring{});
    {
        // Placing advances a copy, because springsBefore still needs the untouched starts.
        std::vector<std::int32_t> fill(start.begin(), start.end() - 1);
        for (const std::uint32_t e : entries) {
            const std::int32_t slot = SlotOf(e);
            std::uint8_t& seen = state[static_cast<std::size_t>(slot)];
            if (seen == kSeen) {
                seen = kPlaced;
                const auto ends = endsOf(slot);
                const std::int32_t at = fill[static_cast<std::size_t>(HigherEnd(ends, count))]++;
                springs[static_cast<std::size_t>(at)] = PassSpring::Of(ends[0], ends[1], slot);
            }
        }
    }

    // A node is read by the evaluations of its springs, the last of which is
    // in the block of the spring's higher end; nodes are final in index order.
    std::vector<std::int32_t> ready(nodesSize);
    for (std::size_t n = 0; n < nodesSize; ++n) {
        ready[n] = static_cast<std::int32_t>(n);
    }
    for (const PassSpring& spring : springs) {
        const auto ends = spring.Ends();
        const std::int32_t higher = HigherEnd(ends, count);
        for (const std::int32_t end : ends) {
            // An end past the count has no element in `ready`.
            if (end < count) {
                ready[static_cast<std::size_t>(end)] =
                    std::max(ready[static_cast<std::size_t>(end)], higher);
            }
        }
    }
    const std::int32_t blocks = BlockCount();
    springsBefore.assign(static_cast<std::size_t>(blocks), 0);
    finalBefore.assign(static_cast<std::size_t>(blocks), 0);
    std::int32_t final = 0;
    std::int32_t prefixReady = -1;
    for (std::int32_t b = 0; b < blocks; ++b) {
        const std::int32_t blockEnd = std::min(count, (b + 1) * kBlockNodes);
        springsBefore[static_cast<std::size_t>(b)] = start[static_cast<std::size_t>(blockEnd)];
        // The scan stops at the first node still to be read. With 130 nodes and one spring joining
        // 10 and 70, finalBefore becomes 10, 128, 130.
        while (final < count &&
               std::max(prefixReady, ready[static_cast<std::size_t>(final)]) < blockEnd) {
            prefixReady = std::max(prefixReady, ready[static_cast<std::size_t>(final)]);
            ++final;
        }
        finalBefore[static_cast<std::size_t>(b)] = final;
    }
}

void Topology::IndexSprings() {
    if (Indexed()) {
        return;
    }
    // Slots that no entry names keep -1, so SpringOf must not be asked for them.
    springAt.assign(static_cast<std::size_t>(slotLimit), -1);
    for (std::size_t i = 0; i < springs.size(); ++i) {
        springAt[static_cast<std::size_t>(springs[i].Slot())] = static_cast<std::int32_t>(i);
    }
}

} // namespace step
