#include "PassPlans.h"

#include <array>
#include <cstring>

namespace step {

void PassPlans::Clear() {
    m_plans.clear();
    m_replace = 0;
}

int PassPlans::Find(const Topology& topology, const Topology::EndsOf& endsOf, const bool* flags) {
    static_assert(sizeof(bool) == 1);
    const auto count = static_cast<std::size_t>(topology.nodeCount);
    for (std::size_t p = 0; p < m_plans.size(); ++p) {
        if (std::memcmp(m_plans[p].incoming.data(), flags, count) == 0) {
            return static_cast<int>(p);
        }
    }
    return Make(topology, endsOf, reinterpret_cast<const std::uint8_t*>(flags));
}

int PassPlans::Next(const Topology& topology, const Topology::EndsOf& endsOf, int plan) {
    const int known = m_plans[static_cast<std::size_t>(plan)].next;
    if (known >= 0) {
        return known;
    }
    // Copied: making a plan may reuse the one it starts from.
    const std::vector<std::uint8_t> outgoing = m_plans[static_cast<std::size_t>(plan)].outgoing;
    const int next = Find(topology, endsOf, reinterpret_cast<const bool*>(outgoing.data()));
    if (static_cast<std::size_t>(plan) < m_plans.size() &&
        m_plans[static_cast<std::size_t>(plan)].outgoing == outgoing) {
        m_plans[static_cast<std::size_t>(plan)].next = next;
    }
    return next;
}

// The pass rule itself: each node in index order sets its flag; a spring
// whose far end is flagged is skipped and clears that flag, any other spring
// is evaluated. Evaluating a spring twice gives the same force, so the plan
// keeps each evaluated spring once.
int PassPlans::Make(const Topology& topology, const Topology::EndsOf& endsOf,
                    const std::uint8_t* flags) {
    const auto count = static_cast<std::size_t>(topology.nodeCount);
    std::size_t p;
    if (m_plans.size() < kMaxPlans) {
        p = m_plans.size();
        m_plans.emplace_back();
    } else {
        p = m_replace;
        m_replace = (m_replace + 1) % kMaxPlans;
        for (PassPlan& plan : m_plans) {
            plan.next = -1; // may have named the plan given up
        }
    }
    PassPlan& plan = m_plans[p];
    plan.incoming.assign(flags, flags + count);
    plan.outgoing = plan.incoming;
    plan.next = -1;
    m_evaluated.assign(static_cast<std::size_t>(topology.slotLimit), 0);
    std::uint8_t* visited = plan.outgoing.data();
    for (std::int32_t n = 0; n < topology.nodeCount; ++n) {
        visited[n] = 1;
        for (std::int32_t e = topology.entryStart[static_cast<std::size_t>(n)];
             e < topology.entryStart[static_cast<std::size_t>(n) + 1]; ++e) {
            const std::int32_t slot =
                Topology::SlotOf(topology.entries[static_cast<std::size_t>(e)]);
            const std::array<std::int32_t, 2> ends = endsOf(slot);
            const std::int32_t other = ends[0] == n ? ends[1] : ends[0];
            if (visited[other]) {
                visited[other] = 0;
            } else {
                m_evaluated[static_cast<std::size_t>(slot)] = 1;
            }
        }
    }

    // Counted first: the lists are kept only for a pass that skips springs,
    // and then made at their size; grown by doubling, they took up to twice
    // the size of every spring's table while the plan was made.
    std::size_t evaluated = 0;
    for (const PassSpring& spring : topology.springs) {
        evaluated += m_evaluated[static_cast<std::size_t>(spring.Slot())];
    }
    plan.everySpring = evaluated == topology.springs.size();
    plan.springs = {};
    plan.springsBefore = {};
    if (plan.everySpring) {
        return static_cast<int>(p);
    }
    plan.springs.reserve(evaluated);
    plan.springsBefore.assign(static_cast<std::size_t>(topology.BlockCount()), 0);
    std::size_t s = 0;
    for (std::int32_t b = 0; b < topology.BlockCount(); ++b) {
        for (; s < static_cast<std::size_t>(topology.springsBefore[static_cast<std::size_t>(b)]);
             ++s) {
            const PassSpring& spring = topology.springs[s];
            if (m_evaluated[static_cast<std::size_t>(spring.Slot())]) {
                plan.springs.push_back(spring);
            }
        }
        plan.springsBefore[static_cast<std::size_t>(b)] =
            static_cast<std::int32_t>(plan.springs.size());
    }
    return static_cast<int>(p);
}

} // namespace step
