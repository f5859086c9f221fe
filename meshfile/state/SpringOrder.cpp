#include "SpringOrder.h"

#include "network/Mesh.h"
#include "network/Spring.h"

#include <array>
#include <cstdint>
#include <functional>
#include <queue>
#include <unordered_map>

namespace {

constexpr std::uint32_t kNone = UINT32_MAX;

// Numbers the springs as they are met; by their storage slot where every
// spring has one in the mesh's storage, else through a map.
class SpringNumbers {
public:
    explicit SpringNumbers(const CMesh& mesh) {
        const CNode* nodes = mesh.Nodes();
        const MeshStorage* storage = mesh.m_nodeCount > 0 ? nodes[0].Storage() : nullptr;
        std::int32_t limit = 0;
        bool slotted = storage != nullptr;
        for (std::int32_t n = 0; n < mesh.m_nodeCount && slotted; ++n) {
            for (const CSpring* spring : nodes[n].m_springs) {
                slotted = slotted && spring->Storage() == storage;
                limit = std::max(limit, spring->Slot() + 1);
            }
        }
        if (slotted) {
            m_bySlot.assign(static_cast<std::size_t>(limit), kNone);
        }
        m_slotted = slotted;
    }

    // The spring's number, kNone when it has none yet.
    std::uint32_t Find(const CSpring* spring) const {
        if (m_slotted) {
            return m_bySlot[static_cast<std::size_t>(spring->Slot())];
        }
        const auto found = m_byAddress.find(spring);
        return found == m_byAddress.end() ? kNone : found->second;
    }
    void Give(const CSpring* spring, std::uint32_t number) {
        if (m_slotted) {
            m_bySlot[static_cast<std::size_t>(spring->Slot())] = number;
        } else {
            m_byAddress.emplace(spring, number);
        }
    }

private:
    bool m_slotted = false;
    std::vector<std::uint32_t> m_bySlot;
    std::unordered_map<const CSpring*, std::uint32_t> m_byAddress;
};

} // namespace

std::vector<const CSpring*> SpringCreationOrder(const CMesh& mesh) {
    const CNode* nodes = mesh.Nodes();
    const std::int32_t nodeCount = mesh.m_nodeCount;
    const auto inMesh = [&](const CNode* node) {
        return node >= nodes && node < nodes + nodeCount;
    };

    // Every spring between two nodes of the mesh once, numbered as met at its first end.
    std::vector<const CSpring*> springs;
    SpringNumbers numbers(mesh);
    for (std::int32_t n = 0; n < nodeCount; ++n) {
        for (const CSpring* spring : nodes[n].m_springs) {
            if (spring->m_node1 == &nodes[n] && inMesh(spring->m_node2) &&
                numbers.Find(spring) == kNone) {
                numbers.Give(spring, static_cast<std::uint32_t>(springs.size()));
                springs.push_back(spring);
            }
        }
    }

    // Within a node's list each spring must come after the one before it. A
    // spring is in two lists, so it has at most two successors.
    std::vector<std::array<std::uint32_t, 2>> successors(springs.size(), {kNone, kNone});
    std::vector<std::uint8_t> predecessorCount(springs.size(), 0);
    for (std::int32_t n = 0; n < nodeCount; ++n) {
        std::uint32_t previous = kNone;
        for (const CSpring* spring : nodes[n].m_springs) {
            const std::uint32_t number = numbers.Find(spring);
            if (number == kNone) {
                continue;
            }
            if (previous != kNone) {
                std::array<std::uint32_t, 2>& next = successors[previous];
                next[next[0] == kNone ? 0 : 1] = number;
                ++predecessorCount[number];
            }
            previous = number;
        }
    }

    std::priority_queue<std::uint32_t, std::vector<std::uint32_t>, std::greater<>> ready;
    for (std::uint32_t s = 0; s < springs.size(); ++s) {
        if (predecessorCount[s] == 0) {
            ready.push(s);
        }
    }
    std::vector<const CSpring*> order;
    order.reserve(springs.size());
    std::vector<bool> placed(springs.size(), false);
    while (!ready.empty()) {
        const std::uint32_t s = ready.top();
        ready.pop();
        order.push_back(springs[s]);
        placed[s] = true;
        for (const std::uint32_t next : successors[s]) {
            if (next != kNone && --predecessorCount[next] == 0) {
                ready.push(next);
            }
        }
    }
    // Lists not made by ConnectTo could contradict each other; their springs
    // are still all written, in the order they were met.
    for (std::uint32_t s = 0; s < springs.size(); ++s) {
        if (!placed[s]) {
            order.push_back(springs[s]);
        }
    }
    return order;
}

std::vector<OrderedSpring> OrderedSprings(const CMesh& mesh) {
    const CNode* nodes = mesh.Nodes();
    const std::vector<const CSpring*> order = SpringCreationOrder(mesh);
    std::vector<OrderedSpring> springs;
    springs.reserve(order.size());
    for (const CSpring* spring : order) {
        springs.push_back({static_cast<std::int32_t>(spring->m_node1 - nodes),
                           static_cast<std::int32_t>(spring->m_node2 - nodes),
                           spring->m_restLength.Record()});
    }
    return springs;
}
