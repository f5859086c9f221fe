#pragma once

#include "network/Mesh.h"
#include "network/Spring.h"

#include <cstddef>
#include <cstdint>

// Calls visit(firstIndex, secondIndex) for every spring of the mesh, at its
// first end only (sign +1), so each spring is visited exactly once.
template <typename Visit> void ForEachSpring(const CMesh& mesh, Visit visit) {
    const CNode* nodes = mesh.Nodes();
    for (std::int32_t index = 0; index < mesh.m_nodeCount; ++index) {
        const CNode& node = nodes[index];
        for (std::size_t entry = 0; entry < node.m_springs.size(); ++entry) {
            if (node.m_springSigns[entry] > 0.0f) {
                visit(index, static_cast<std::int64_t>(node.m_springs[entry]->m_node2 - nodes));
            }
        }
    }
}

inline std::int64_t CountSprings(const CMesh& mesh) {
    std::int64_t count = 0;
    ForEachSpring(mesh, [&](std::int32_t, std::int64_t) { ++count; });
    return count;
}
