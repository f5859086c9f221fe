/*
 * Numbers the groups of nodes that springs hold together by a flood fill: a node without a number
 * starts a new part, which spreads along the springs until the pending stack is empty.
 */
#include "ConnectedParts.h"

#include "network/Mesh.h"
#include "network/Spring.h"

#include <algorithm>

MeshParts FindConnectedParts(const CMesh& mesh) {
    MeshParts parts;
    const CNode* nodes = mesh.Nodes();
    const std::int32_t count = nodes != nullptr ? std::max(mesh.m_nodeCount, 0) : 0;
    constexpr std::int32_t kUnseen = -1;
    parts.partOfNode.assign(static_cast<std::size_t>(count), kUnseen);
    std::vector<std::int32_t> pending;
    for (std::int32_t start = 0; start < count; ++start) {
        if (parts.partOfNode[static_cast<std::size_t>(start)] != kUnseen) {
            continue;
        }
        // Parts are numbered in order of their lowest node index: four nodes with one spring,
        // between 0 and 2, give {0, 1, 0, 2}.
        const std::int32_t part = parts.partCount++;
        parts.partOfNode[static_cast<std::size_t>(start)] = part;
        pending.push_back(start);
        while (!pending.empty()) {
            const CNode& node = nodes[pending.back()];
            pending.pop_back();
            for (const CSpring* spring : node.m_springs) {
                const std::int32_t other = spring->OtherEnd(&node)->Index();
                // A node past the mesh's count belongs to no part.
                if (other < count && parts.partOfNode[static_cast<std::size_t>(other)] == kUnseen) {
                    // Marked when pushed, not when popped, so a node reached by several springs is
                    // stacked only once.
                    parts.partOfNode[static_cast<std::size_t>(other)] = part;
                    pending.push_back(other);
                }
            }
        }
    }
    return parts;
}
