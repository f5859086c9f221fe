#include "Mesh.h"
#include "SpringPass.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace {
enum class Floor { None, Clamp };

// The first update of a step: save the state and update from it. A node below
// the floor is raised to it first and restarts from zero saved velocity.
template <Floor floor> float FirstUpdate(CNode& node, float h, float floorHeight) {
    if (floor == Floor::Clamp && node.m_position[1] < floorHeight) {
        node.m_position[1] = floorHeight;
        node.m_savedPosition = node.m_position;
        node.m_savedVelocity = node.m_velocity;
        node.m_savedVelocity.Fill(0.0f);
        return std::fabs(node.Propagate(h));
    }
    return std::fabs(node.SaveAndPropagate(h));
}

// A retry: update again from the saved state. A node that the previous attempt
// left below the floor is raised and its saved velocity zeroed.
template <Floor floor> float RetryUpdate(CNode& node, float h, float floorHeight) {
    if (floor == Floor::Clamp && node.m_position[1] < floorHeight) {
        node.m_position[1] = floorHeight;
        node.m_savedVelocity.Fill(0.0f);
    }
    return std::fabs(node.Propagate(h));
}

// The largest index distance between the two ends of any spring walked; the
// node count when a spring leads outside the node array.
class ReachTracker {
public:
    ReachTracker(const CNode* nodes, std::int32_t count) : m_nodes(nodes), m_count(count) {}
    void Seen(const CNode* node, const CNode* other) {
        // Addresses compared as integers: `other` may belong to another array.
        const std::uintptr_t offset =
            reinterpret_cast<std::uintptr_t>(other) - reinterpret_cast<std::uintptr_t>(m_nodes);
        const std::uintptr_t index = offset / sizeof(CNode);
        if (index >= static_cast<std::uintptr_t>(m_count)) {
            m_reach = m_count;
            return;
        }
        const std::int32_t distance = std::abs(static_cast<std::int32_t>(index) -
                                               static_cast<std::int32_t>(node - m_nodes));
        m_reach = std::max(m_reach, distance);
    }
    std::int32_t Reach() const { return m_reach; }

private:
    const CNode* m_nodes;
    std::int32_t m_count;
    std::int32_t m_reach = 0;
};

// Pass and node updates in one sweep. A node whose springs all reach at most
// `reach` indices is final once the pass has walked `reach` nodes beyond it:
// all its springs have been walked at both ends, and no later evaluation
// reads its position or velocity. Updating it then, while its data are still
// in cache, gives the same result as a full pass followed by all updates.
template <class Update>
float SweepPassAndUpdates(CNode* nodes, std::int32_t count, std::int32_t reach, Update&& update) {
    constexpr std::int32_t kChunk = 32;  // nodes walked between batch evaluations
    const std::uint64_t pass = spring_pass::NextPassNumber();
    spring_pass::Batch batch;
    float largest = 0.0f;
    std::int32_t next = 0;  // first node not yet updated
    const auto updateBelow = [&](std::int32_t limit) {
        for (; next < limit; ++next) {
            const float change = update(nodes[next]);
            if (change > largest) {
                largest = change;
            }
        }
    };
    for (std::int32_t start = 0; start < count; start += kChunk) {
        const std::int32_t end = std::min(count, start + kChunk);
        spring_pass::WalkNodes(nodes, count, reach, start, end, pass, batch);
        batch.Flush();
        updateBelow(end - reach);
    }
    updateBelow(count);
    return largest;
}

template <Floor floor>
void StepMesh(CMesh& mesh, float timeIncrement, float minNodeForce, float floorHeight) {
    CNode* nodes = mesh.Nodes();
    const std::int32_t count = mesh.m_nodeCount;

    // The first pass also measures how far the springs reach in the node array.
    ReachTracker tracker(nodes, count);
    {
        const std::uint64_t pass = spring_pass::NextPassNumber();
        spring_pass::Batch batch;
        spring_pass::WalkNodes(nodes, count, spring_pass::ReachHint(), 0, count, pass, batch,
                               [&](const CNode* node, const CNode* other) {
                                   tracker.Seen(node, other);
                               });
    }
    spring_pass::ReachHint() = tracker.Reach();
    float largest = 0.0f;
    for (std::int32_t n = 0; n < count; ++n) {
        const float change = FirstUpdate<floor>(nodes[n], timeIncrement, floorHeight);
        if (change > largest) {
            largest = change;
        }
    }

    // Retries start again from the saved state; the increment only shrinks.
    float h = timeIncrement;
    for (int retries = 0; largest > minNodeForce && retries < 3; ++retries) {
        const float previous = largest;
        largest = SweepPassAndUpdates(nodes, count, tracker.Reach(), [&](CNode& node) {
            return RetryUpdate<floor>(node, h, floorHeight);
        });
        if (largest > previous) {
            h = h * 0.5f;
        }
    }
}
}  // namespace

void CMesh::Step(float timeIncrement, float minNodeForce) {
    StepMesh<Floor::None>(*this, timeIncrement, minNodeForce, 0.0f);
}

void CMesh::StepWithFloor(float timeIncrement, float minNodeForce, float floorHeight) {
    StepMesh<Floor::Clamp>(*this, timeIncrement, minNodeForce, floorHeight);
}
