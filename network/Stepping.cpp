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

// How far apart in the node array the two ends of a spring may lie for the
// sweep below to overlap node updates with the pass. Starts from a guess;
// every walked spring is checked against it before any update that relies on
// it, and the first spring beyond it (or into another array) ends the overlap
// for the rest of the pass. Also measures the true reach for later passes.
class Reach {
public:
    Reach(const CNode* nodes, std::int32_t count, std::int32_t guess)
        : m_nodes(reinterpret_cast<std::uintptr_t>(nodes)), m_count(count),
          m_allowed(std::clamp(guess, 0, count)) {}

    void Check(const CNode* node, const CNode* other) {
        // Addresses compared as integers: `other` may belong to another array.
        const std::uintptr_t offset = reinterpret_cast<std::uintptr_t>(other) - m_nodes;
        if (offset >= static_cast<std::uintptr_t>(m_count) * sizeof(CNode)) {
            m_measured = m_count;
            m_allowed = m_count;
            return;
        }
        const auto distance = static_cast<std::int32_t>(std::abs(other - node));
        m_measured = std::max(m_measured, distance);
        if (distance > m_allowed) {
            m_allowed = m_count;
        }
    }
    // Nodes below `walked - Allowed()` are final once `walked` nodes are walked.
    std::int32_t Allowed() const { return m_allowed; }
    std::int32_t Measured() const { return m_measured; }

private:
    std::uintptr_t m_nodes;
    std::int32_t m_count;
    std::int32_t m_allowed;
    std::int32_t m_measured = 0;
};

// The spring pass and the node updates in one sweep. A node whose springs
// reach at most `reach` indices is final once the pass has walked `reach`
// nodes beyond it: all its springs have been walked at both ends, and no later
// evaluation reads its position or velocity. Updating it then, while its data
// are still in cache, gives the same result as a full pass followed by all
// updates in index order. Returns the largest update result.
//
// Relies on every spring being listed at both of its ends, so that a spring
// beyond the reach is seen at its lower end before that end is updated.
template <class Update>
float SweepPassAndUpdates(CNode* nodes, std::int32_t count, Reach& reach, Update&& update) {
    constexpr std::int32_t kChunk = 32; // nodes walked between batch evaluations
    const std::uint64_t pass = spring_pass::NextPassNumber();
    spring_pass::Batch batch;
    float largest = 0.0f;
    std::int32_t next = 0; // first node not yet updated
    const auto updateBelow = [&](std::int32_t limit) {
        for (; next < limit; ++next) {
            const float change = update(nodes[next]);
            if (change > largest) {
                largest = change;
            }
        }
    };
    const auto check = [&reach](const CNode* node, const CNode* other) {
        reach.Check(node, other);
    };
    const std::int32_t prefetchReach = spring_pass::ReachGuess();
    for (std::int32_t start = 0; start < count; start += kChunk) {
        const std::int32_t end = std::min(count, start + kChunk);
        spring_pass::WalkNodes(nodes, count, prefetchReach, start, end, pass, batch, check);
        batch.Flush();
        updateBelow(end - reach.Allowed());
    }
    updateBelow(count);
    return largest;
}

template <Floor floor>
void StepMesh(CMesh& mesh, float timeIncrement, float minNodeForce, float floorHeight) {
    CNode* nodes = mesh.Nodes();
    const std::int32_t count = mesh.m_nodeCount;

    Reach firstReach(nodes, count, spring_pass::ReachGuess());
    float largest = SweepPassAndUpdates(nodes, count, firstReach, [&](CNode& node) {
        return FirstUpdate<floor>(node, timeIncrement, floorHeight);
    });
    spring_pass::ReachGuess() = firstReach.Measured();

    // Retries start again from the saved state; the increment only shrinks.
    float h = timeIncrement;
    for (int retries = 0; largest > minNodeForce && retries < 3; ++retries) {
        const float previous = largest;
        Reach reach(nodes, count, firstReach.Measured());
        largest = SweepPassAndUpdates(nodes, count, reach, [&](CNode& node) {
            return RetryUpdate<floor>(node, h, floorHeight);
        });
        if (largest > previous) {
            h = h * 0.5f;
        }
    }
}
} // namespace

void CMesh::Step(float timeIncrement, float minNodeForce) {
    StepMesh<Floor::None>(*this, timeIncrement, minNodeForce, 0.0f);
}

void CMesh::StepWithFloor(float timeIncrement, float minNodeForce, float floorHeight) {
    StepMesh<Floor::Clamp>(*this, timeIncrement, minNodeForce, floorHeight);
}
