#pragma once

#include "Topology.h"

#include <cstdint>
#include <vector>

namespace step {

// Which springs a spring pass evaluates follows from the connections and the
// visited flags the pass starts with, and so do the flags it leaves. A plan
// holds both for one starting state; the cache keeps the few states a mesh
// goes through (after the drawing cleared the flags, after each pass).
struct PassPlan {
    std::vector<std::uint8_t> incoming;      // flags the pass starts with
    std::vector<std::uint8_t> outgoing;      // flags it leaves
    bool everySpring = false;                // evaluates every spring: Topology::springs
    std::vector<PassSpring> springs;         // otherwise: the evaluated ones, by higher end
    std::vector<std::int32_t> springsBefore; // as Topology::springsBefore, for `springs`
    int next = -1; // plan whose incoming flags are `outgoing`; -1 not known yet

    const PassSpring* Springs(const Topology& topology) const {
        return everySpring ? topology.springs.data() : springs.data();
    }
    const std::int32_t* SpringsBefore(const Topology& topology) const {
        return everySpring ? topology.springsBefore.data() : springsBefore.data();
    }
};

class PassPlans {
public:
    // Forgets every plan (the connections changed).
    void Clear();
    // The plan for a pass starting from `flags` (one per node), made if
    // needed; `endsOf` names each record's ends.
    int Find(const Topology& topology, const Topology::EndsOf& endsOf, const bool* flags);
    // The plan of the pass after plan `plan`.
    int Next(const Topology& topology, const Topology::EndsOf& endsOf, int plan);
    const PassPlan& Plan(int plan) const { return m_plans[static_cast<std::size_t>(plan)]; }

private:
    int Make(const Topology& topology, const Topology::EndsOf& endsOf, const std::uint8_t* flags);

    static constexpr std::size_t kMaxPlans = 8;
    std::vector<PassPlan> m_plans;
    std::size_t m_replace = 0;             // next plan to give up when all are in use
    std::vector<std::uint8_t> m_evaluated; // scratch of Make: by spring record
};

} // namespace step
