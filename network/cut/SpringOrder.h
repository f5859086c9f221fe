#pragma once

#include "network/Mesh.h"
#include "network/Spring.h"

// Calls visit(spring) for every spring of the mesh once, in index order: by
// its first end's index, then by its place in that end's list.
template <class Visit> void ForEachSpringInIndexOrder(const CMesh& mesh, Visit visit) {
    const CNode* nodes = mesh.Nodes();
    for (std::int32_t n = 0; nodes != nullptr && n < mesh.m_nodeCount; ++n) {
        for (CSpring* spring : nodes[n].m_springs) {
            if (spring->m_node1 == &nodes[n]) {
                visit(*spring);
            }
        }
    }
}
