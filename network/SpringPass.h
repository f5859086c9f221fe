#pragma once

#include "Node.h"
#include "Spring.h"
#include "SpringLawBatch.h"

#include <cstdint>

// Building blocks of the spring pass, shared by CMesh::ComputeSpringForces and
// the time step. Not re-entrant: one pass runs at a time in the process.
namespace spring_pass {

// A new number for a pass; springs remember the pass that last evaluated them.
std::uint64_t NextPassNumber();

// How far apart in the node array the ends of a spring lay in the last time
// step: where the walk prefetches, and a first guess for overlapping the
// updates with the pass. Any value gives the same results.
std::int32_t& ReachGuess();

// Springs due for evaluation, collected while the flags are walked and then
// evaluated in one tight loop. Evaluations only read positions and velocities,
// which the pass does not change, so their order within the pass is free.
class Batch {
public:
    Batch() = default;
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;
    ~Batch() { Flush(); }

    // Queues the spring when `due`, marking it as evaluated in `pass`.
    void AddIf(CSpring& spring, bool due, std::uint64_t pass) {
        m_springs[m_count] = &spring;
        m_count += due ? 1 : 0;
        spring.m_evaluatedInPass = due ? pass : spring.m_evaluatedInPass;
        if (m_count == kCapacity) {
            Flush();
        }
    }
    void Flush() {
        EvaluateSpringLaws(m_springs, m_count);
        m_count = 0;
    }

private:
    static constexpr int kCapacity = 256;
    CSpring* m_springs[kCapacity];
    int m_count = 0;
};

// One node's share of the pass: its flag is set; a spring whose far end is
// flagged is skipped and clears that flag; any other spring is evaluated, at
// most once per pass (a second evaluation would give the same force).
// `farEndSeen` is called with the far end of every spring of the node.
template <class FarEndSeen>
inline void WalkNode(CNode& node, std::uint64_t pass, Batch& batch, FarEndSeen&& farEndSeen) {
    node.m_visited = true;
    const std::size_t springCount = node.m_springs.size();
    CSpring* const* springs = node.m_springs.data();
    for (std::size_t s = 0; s < springCount; ++s) {
        CSpring& spring = *springs[s];
        // Which end the node is varies from spring to spring: a select, not a
        // branch, so that the walk never waits on a mispredicted comparison.
        const bool first = spring.m_node1 == &node;
        CNode* other = first ? spring.m_node2 : spring.m_node1;
        if (!first && spring.m_node2 != &node) [[unlikely]] {
            continue; // not attached to this node
        }
        farEndSeen(other);
        // Written without branches on the flag: its pattern is hard to
        // predict, and a mispredicted branch would serialise the cache misses.
        // Clearing a flag that is already clear changes nothing.
        const bool due = !other->m_visited && spring.m_evaluatedInPass != pass;
        other->m_visited = false;
        batch.AddIf(spring, due, pass);
    }
    node.m_springCursor = springCount;
}

// Asks the cache for a whole node ahead of its use.
inline void PrefetchNode(const CNode& node) {
    const auto* bytes = reinterpret_cast<const char*>(&node);
    for (std::size_t offset = 0; offset < sizeof(CNode); offset += 64) {
        __builtin_prefetch(bytes + offset, 1);
    }
}

// Walks nodes [start, end) of an array of `count` nodes. The walk of node n
// first touches the far ends about `reach` indices ahead (springs into the
// next layers of a lattice); those are requested from memory in advance.
template <class FarEndSeen>
inline void WalkNodes(CNode* nodes, std::int32_t count, std::int32_t reach, std::int32_t start,
                      std::int32_t end, std::uint64_t pass, Batch& batch, FarEndSeen&& farEndSeen) {
    constexpr std::int32_t kAhead = 4;
    for (std::int32_t n = start; n < end; ++n) {
        if (n + reach + kAhead < count) {
            PrefetchNode(nodes[n + reach + kAhead]);
        }
        CNode& node = nodes[n];
        WalkNode(node, pass, batch, [&](const CNode* other) { farEndSeen(&node, other); });
    }
}

inline void WalkNodes(CNode* nodes, std::int32_t count, std::int32_t reach, std::int32_t start,
                      std::int32_t end, std::uint64_t pass, Batch& batch) {
    WalkNodes(nodes, count, reach, start, end, pass, batch, [](const CNode*, const CNode*) {});
}

} // namespace spring_pass
