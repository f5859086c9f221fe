#include "Topology.h"

#include <algorithm>

namespace step {

void Topology::Finish() {
    const auto nodesSize = static_cast<std::size_t>(nodeCount);
    const std::int32_t count = nodeCount;
    std::vector<std::uint8_t> seen(static_cast<std::size_t>(slotLimit), 0);
    std::size_t springCount = 0;
    for (const std::uint32_t e : entry) {
        const std::int32_t slot = SlotOf(e);
        if (!seen[static_cast<std::size_t>(slot)]) {
            seen[static_cast<std::size_t>(slot)] = 1;
            ++springCount;
        }
    }

    // Springs by higher end: a counting sort in the order of first appearance.
    std::vector<std::int32_t> start(nodesSize + 1, 0);
    for (std::int32_t slot = 0; slot < slotLimit; ++slot) {
        if (seen[static_cast<std::size_t>(slot)]) {
            ++start[static_cast<std::size_t>(HigherEnd(slot)) + 1];
        }
    }
    for (std::size_t n = 0; n < nodesSize; ++n) {
        start[n + 1] += start[n];
    }
    springs.assign(springCount, 0);
    {
        std::vector<std::int32_t> fill(start.begin(), start.end() - 1);
        for (const std::uint32_t e : entry) {
            const std::int32_t slot = SlotOf(e);
            if (seen[static_cast<std::size_t>(slot)] == 1) {
                seen[static_cast<std::size_t>(slot)] = 2;
                springs[static_cast<std::size_t>(
                    fill[static_cast<std::size_t>(HigherEnd(slot))]++)] = slot;
            }
        }
    }
    seen = {};

    // A node is read by the evaluations of its springs, the last of which is
    // in the block of the spring's higher end; nodes are final in index order.
    std::vector<std::int32_t> ready(nodesSize);
    for (std::size_t n = 0; n < nodesSize; ++n) {
        ready[n] = static_cast<std::int32_t>(n);
    }
    for (const std::int32_t slot : springs) {
        const auto& ends = slotEnds[static_cast<std::size_t>(slot)];
        const std::int32_t higher = HigherEnd(slot);
        for (const std::int32_t end : ends) {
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
        while (final < count &&
               std::max(prefixReady, ready[static_cast<std::size_t>(final)]) < blockEnd) {
            prefixReady = std::max(prefixReady, ready[static_cast<std::size_t>(final)]);
            ++final;
        }
        finalBefore[static_cast<std::size_t>(b)] = final;
    }
}

} // namespace step
