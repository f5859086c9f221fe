#include "SpringOrder.h"

#include "network/Mesh.h"
#include "network/Spring.h"

#include <cstdint>
#include <functional>
#include <queue>
#include <unordered_map>

std::vector<const CSpring*> SpringCreationOrder(const CMesh& mesh) {
    const CNode* nodes = mesh.Nodes();
    const std::int32_t nodeCount = mesh.m_nodeCount;
    const auto inMesh = [&](const CNode* node) {
        return node >= nodes && node < nodes + nodeCount;
    };

    // Every spring between two nodes of the mesh once, numbered as met at its first end.
    std::vector<const CSpring*> springs;
    std::unordered_map<const CSpring*, std::uint32_t> number;
    for (std::int32_t n = 0; n < nodeCount; ++n) {
        for (const CSpring* spring : nodes[n].m_springs) {
            if (spring->m_node1 == &nodes[n] && inMesh(spring->m_node2) &&
                number.emplace(spring, static_cast<std::uint32_t>(springs.size())).second) {
                springs.push_back(spring);
            }
        }
    }

    // Within a node's list each spring must come after the one before it.
    std::vector<std::vector<std::uint32_t>> successors(springs.size());
    std::vector<std::uint32_t> predecessorCount(springs.size(), 0);
    for (std::int32_t n = 0; n < nodeCount; ++n) {
        const std::uint32_t none = UINT32_MAX;
        std::uint32_t previous = none;
        for (const CSpring* spring : nodes[n].m_springs) {
            const auto found = number.find(spring);
            if (found == number.end()) {
                continue;
            }
            if (previous != none) {
                successors[previous].push_back(found->second);
                ++predecessorCount[found->second];
            }
            previous = found->second;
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
            if (--predecessorCount[next] == 0) {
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
