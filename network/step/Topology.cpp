#include "Topology.h"

#include "network/Node.h"
#include "network/Spring.h"
#include "network/storage/MeshStorage.h"

#include <algorithm>
#include <functional>

namespace step {

namespace {
bool UsesStorage(CNode& node, MeshStorage& storage, std::size_t n) {
    return node.Storage() == &storage && node.m_position.Data() == storage.motion[n].position &&
           node.m_velocity.Data() == storage.motion[n].velocity &&
           node.m_savedPosition.Data() == storage.saved[n].position &&
           node.m_savedVelocity.Data() == storage.saved[n].velocity &&
           node.m_externalForce.Data() == storage.externalForce[n].v &&
           node.m_totalForce.Data() == storage.totalForce[n].v &&
           node.m_acceleration.Data() == storage.acceleration[n].v &&
           &node.m_mass == &storage.mass[n];
}

bool PlainFactors(const CSpring& spring) {
    const CVector& f = spring.m_endFactors;
    return f.Count() == 4 && f[0] == 1.0f && f[1] == 1.0f && f[2] == 1.0f && f[3] == 1.0f;
}
} // namespace

bool Topology::Build(CNode* nodes, std::int32_t count, MeshStorage& storage) {
    nodeCount = count;
    slotLimit = storage.SpringSlotLimit();
    const auto nodesSize = static_cast<std::size_t>(count);
    if (count > storage.NodeCount()) {
        return false;
    }
    const auto indexOf = [nodes, count](const CNode* node) -> std::int32_t {
        if (std::less<const CNode*>()(node, nodes) ||
            !std::less<const CNode*>()(node, nodes + count)) {
            return -1;
        }
        return static_cast<std::int32_t>(node - nodes);
    };

    entryStart.assign(nodesSize + 1, 0);
    entry.clear();
    slotEnds.assign(static_cast<std::size_t>(slotLimit), {-1, -1});
    std::vector<std::uint8_t> seen(static_cast<std::size_t>(slotLimit), 0);
    std::size_t springCount = 0;
    for (std::size_t n = 0; n < nodesSize; ++n) {
        CNode& node = nodes[n];
        if (!UsesStorage(node, storage, n) || node.m_springSigns.size() != node.m_springs.size()) {
            return false;
        }
        entryStart[n] = static_cast<std::int32_t>(entry.size());
        for (std::size_t e = 0; e < node.m_springs.size(); ++e) {
            CSpring& spring = *node.m_springs[e];
            const std::int32_t slot = spring.Slot();
            if (spring.Storage() != &storage || slot < 0 || slot >= slotLimit) {
                return false;
            }
            const std::int32_t first = indexOf(spring.m_node1);
            const std::int32_t second = indexOf(spring.m_node2);
            const auto self = static_cast<std::int32_t>(n);
            if (first < 0 || second < 0 || first == second || (first != self && second != self) ||
                !PlainFactors(spring) || spring.m_force.Data() != storage.Spring(slot).force) {
                return false;
            }
            if (!seen[static_cast<std::size_t>(slot)]) {
                seen[static_cast<std::size_t>(slot)] = 1;
                slotEnds[static_cast<std::size_t>(slot)] = {first, second};
                ++springCount;
            }
            const float sign = node.m_springSigns[e];
            if (sign != 1.0f && sign != -1.0f) {
                return false;
            }
            entry.push_back(static_cast<std::uint32_t>(slot) | (sign < 0.0f ? 0x80000000u : 0u));
        }
    }
    entryStart[nodesSize] = static_cast<std::int32_t>(entry.size());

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
            ready[static_cast<std::size_t>(end)] =
                std::max(ready[static_cast<std::size_t>(end)], higher);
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
    return true;
}

} // namespace step
