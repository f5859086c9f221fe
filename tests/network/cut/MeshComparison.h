/*
 * Lets a test run one mesh through the code under test and a twin through a reference, then demand
 * identical results. Both start from the same lattice builder, so node indices and spring order
 * correspond, and the comparison pairs nodes and springs by index. Topology is checked before
 * motion and forces, because the later loops index both meshes by the first one's sizes.
 */
#pragma once

#include "network/Mesh.h"
#include "network/Spring.h"

#include <bit>
#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

namespace cuttest {

// Each node's springs as (other end, sign), in list order.
using Connections = std::vector<std::vector<std::pair<std::int32_t, float>>>;

inline Connections ConnectionsOf(const CMesh& mesh) {
    Connections c(static_cast<std::size_t>(mesh.m_nodeCount));
    for (std::int32_t n = 0; n < mesh.m_nodeCount; ++n) {
        const CNode& node = mesh.Nodes()[n];
        for (std::size_t s = 0; s < node.m_springs.size(); ++s) {
            // Stores the neighbour's index, not its address, since two separate meshes never share
            // node pointers.
            c[static_cast<std::size_t>(n)].emplace_back(node.m_springs[s]->OtherEnd(&node)->Index(),
                                                        node.m_springSigns[s]);
        }
    }
    return c;
}

// Float == would accept 0.0 against -0.0 and reject a NaN against itself; comparing the bits does
// neither.
inline std::uint32_t Bits(float v) {
    return std::bit_cast<std::uint32_t>(v);
}

// Every field the step writes, and the spring forces, bit for bit.
inline void ExpectSameState(const CMesh& a, const CMesh& b, const std::string& where) {
    // A failed ASSERT returns from this helper only, so a caller that loops has to test
    // HasFatalFailure() itself to stop.
    ASSERT_EQ(a.m_nodeCount, b.m_nodeCount) << where;
    // Equal lists also mean equal spring counts per node, which keeps y.m_springs[s] below in
    // range.
    ASSERT_EQ(ConnectionsOf(a), ConnectionsOf(b)) << where;
    for (std::int32_t n = 0; n < a.m_nodeCount; ++n) {
        const CNode& x = a.Nodes()[n];
        const CNode& y = b.Nodes()[n];
        const std::pair<const CVectorView*, const CVectorView*> vectors[] = {
            {&x.m_position, &y.m_position},           {&x.m_velocity, &y.m_velocity},
            {&x.m_savedPosition, &y.m_savedPosition}, {&x.m_savedVelocity, &y.m_savedVelocity},
            {&x.m_totalForce, &y.m_totalForce},       {&x.m_acceleration, &y.m_acceleration}};
        for (const auto& [u, v] : vectors) {
            for (int i = 0; i < 3; ++i) {
                ASSERT_EQ(Bits((*u)[i]), Bits((*v)[i])) << where << ", node " << n;
            }
        }
        ASSERT_EQ(Bits(x.m_lastForceMagnitude), Bits(y.m_lastForceMagnitude)) << where;
        ASSERT_EQ(x.m_visited, y.m_visited) << where << ", node " << n;
        for (std::size_t s = 0; s < x.m_springs.size(); ++s) {
            for (int i = 0; i < 3; ++i) {
                ASSERT_EQ(Bits(x.m_springs[s]->m_force[i]), Bits(y.m_springs[s]->m_force[i]))
                    << where << ", node " << n << " spring " << s;
            }
        }
    }
}

// A lattice with its corners pulled apart, so that it moves and stretches.
inline std::unique_ptr<CMesh> PulledLattice(int n, float pull = 0.3f) {
    auto mesh = std::make_unique<CMesh>(n, n, n, 0.2f);
    mesh->BuildLattice(true, 1.5f, 0.4f, 0.0f);
    mesh->m_nodes[0].m_externalForce.Set(-pull, -pull, -pull);
    // Equal and opposite to the pull on node 0, so the external forces sum to zero.
    mesh->m_nodes[mesh->m_nodeCount - 1].m_externalForce.Set(pull, pull, pull);
    return mesh;
}

} // namespace cuttest
