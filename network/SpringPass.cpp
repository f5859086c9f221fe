#include "SpringPass.h"

#include "Mesh.h"

namespace spring_pass {
std::uint64_t NextPassNumber() {
    // 64 bits never wrap, so a stale number can never look current.
    static std::uint64_t number = 0;
    return ++number;
}

std::int32_t& ReachGuess() {
    static std::int32_t reach = 0;
    return reach;
}
} // namespace spring_pass

// Flags are never reset around the pass, so a pass that starts with flags
// left set can skip a spring at both ends; such a spring keeps its force.
void CMesh::ComputeSpringForces() {
    const std::uint64_t pass = spring_pass::NextPassNumber();
    spring_pass::Batch batch;
    spring_pass::WalkNodes(m_nodes.get(), m_nodeCount, spring_pass::ReachGuess(), 0, m_nodeCount,
                           pass, batch);
}
