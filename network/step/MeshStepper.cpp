#include "MeshStepper.h"

#include "Kernels.h"
#include "RetryRule.h"
#include "ThreadPolicy.h"
#include "network/fem/ElasticElements.h"
#include "network/storage/MeshStorage.h"

#include <algorithm>

bool MeshStepper::NeedsTopology(const MeshStorage& storage, std::int32_t nodeCount) const {
    return &storage != m_storage || nodeCount != m_topology.nodeCount ||
           storage.TopologyVersion() != m_version;
}

void MeshStepper::SetTopology(step::Topology topology, const MeshStorage& storage,
                              step::Topology::EndsOf endsOf) {
    m_plans.Clear();
    m_topology = std::move(topology);
    m_endsOf = std::move(endsOf);
    m_storage = &storage;
    m_version = storage.TopologyVersion();
}

void MeshStepper::PrepareThreads() {
    const int threads = step::StepThreads(m_topology.nodeCount, m_requestedThreads);
    if (!m_pool || m_pool->Threads() != threads) {
        m_pool.reset();
        m_pool = std::make_unique<step::ThreadPool>(threads);
    }
    // Contiguous node ranges in whole blocks, as even as the blocks allow.
    const std::int32_t blocks = m_topology.BlockCount();
    m_firstBlock.resize(static_cast<std::size_t>(threads) + 1);
    for (int t = 0; t <= threads; ++t) {
        m_firstBlock[static_cast<std::size_t>(t)] =
            static_cast<std::int32_t>(std::int64_t{blocks} * t / threads);
    }
    m_runs.assign(static_cast<std::size_t>(threads), step::NodeRun{});
}

// One spring pass and one attempt of node updates over the whole mesh. Each
// thread sweeps its blocks: it evaluates the springs whose higher end lies in
// the block, then updates the nodes that no later evaluation reads. Nodes
// that a later thread's springs read wait for the barrier. The result is that
// of the whole pass followed by every update, in any order, since an update
// reads only its own node and the forces of its springs.
template <int attempt, bool withFloor>
step::NodeRun MeshStepper::Sweep(MeshStorage& storage, const Float4* loads, int planIndex, float h,
                                 step::ExplicitFloor floor) {
    step::StepArrays arrays(storage, m_topology);
    arrays.load = loads;
    const step::PassPlan& plan = m_plans.Plan(planIndex);
    const step::PassSpring* springs = plan.Springs(m_topology);
    const std::int32_t* springsBefore = plan.SpringsBefore(m_topology);
    const std::int32_t* finalBefore = m_topology.finalBefore.data();
    const std::int32_t count = m_topology.nodeCount;
    constexpr auto update = step::UpdateNodes < attempt == 0 ? step::Attempt::First
                                                             : step::Attempt::Retry,
                   withFloor > ;

    auto job = [&](int t) {
        const std::int32_t firstBlock = m_firstBlock[static_cast<std::size_t>(t)];
        const std::int32_t endBlock = m_firstBlock[static_cast<std::size_t>(t) + 1];
        const std::int32_t firstNode = firstBlock * step::kBlockNodes;
        const std::int32_t endNode = std::min(count, endBlock * step::kBlockNodes);
        // The largest of the runs' largest changes is the largest change;
        // the runs go up the thread's nodes, so the first non-finite is theirs.
        step::NodeRun all;
        const auto updateTo = [&](std::int32_t& next, std::int32_t end) {
            if (next < end) {
                const step::NodeRun run = update(arrays, next, end, h, floor);
                if (run.largestChange > all.largestChange) {
                    all.largestChange = run.largestChange;
                }
                if (all.firstNonFinite < 0) {
                    all.firstNonFinite = run.firstNonFinite;
                }
                next = end;
            }
        };
        std::int32_t s = firstBlock == 0 ? 0 : springsBefore[firstBlock - 1];
        std::int32_t next = firstNode;
        for (std::int32_t b = firstBlock; b < endBlock; ++b) {
            if (springsBefore[b] > s) {
                step::EvaluateSprings(arrays, springs + s, springsBefore[b] - s);
                s = springsBefore[b];
            }
            updateTo(next, std::min(finalBefore[b], endNode));
        }
        m_pool->Barrier();
        updateTo(next, endNode);
        m_runs[static_cast<std::size_t>(t)] = all;
    };
    m_pool->Run(job);

    // Fixed order, the rule's comparison: every thread count decides alike.
    // The threads own ascending ranges of nodes: the first that found a
    // non-finite node found the mesh's first.
    step::NodeRun all;
    for (const step::NodeRun& run : m_runs) {
        if (run.largestChange > all.largestChange) {
            all.largestChange = run.largestChange;
        }
        if (all.firstNonFinite < 0) {
            all.firstNonFinite = run.firstNonFinite;
        }
    }
    return all;
}

void MeshStepper::EvaluateOnly(MeshStorage& storage, int planIndex) {
    const step::StepArrays arrays(storage, m_topology);
    const step::PassPlan& plan = m_plans.Plan(planIndex);
    const step::PassSpring* springs = plan.Springs(m_topology);
    const std::int32_t total = plan.SpringsBefore(m_topology)[m_topology.BlockCount() - 1];
    step::EvaluateSprings(arrays, springs, total);
}

// The flags the last pass left, and every walk's cursor at the end of its list.
void MeshStepper::Finish(MeshStorage& storage, int planIndex) {
    const step::PassPlan& plan = m_plans.Plan(planIndex);
    for (std::int32_t n = 0; n < m_topology.nodeCount; ++n) {
        storage.visited[static_cast<std::size_t>(n)] = plan.outgoing[static_cast<std::size_t>(n)];
        storage.springCursor[static_cast<std::size_t>(n)] =
            static_cast<std::size_t>(m_topology.entryStart[static_cast<std::size_t>(n) + 1] -
                                     m_topology.entryStart[static_cast<std::size_t>(n)]);
    }
}

step::ThreadPool& MeshStepper::Pool() {
    PrepareThreads();
    return *m_pool;
}

void MeshStepper::ComputeSpringForces(MeshStorage& storage) {
    PrepareThreads();
    const int plan = m_plans.Find(m_topology, m_endsOf, storage.visited.get());
    EvaluateOnly(storage, plan);
    Finish(storage, plan);
}

const Float4* MeshStepper::Loads(const MeshStorage& storage, step::FieldForces fields,
                                 const fem::ElasticElements* elastic) {
    if (!fields.Any() && !elastic) {
        return storage.externalForce.get();
    }
    const auto count = static_cast<std::size_t>(m_topology.nodeCount);
    m_loads.assign(storage.externalForce.get(), storage.externalForce.get() + count);
    if (elastic) {
        fem::AddElasticForces(*elastic, m_loads.data(), m_topology.nodeCount);
        if (!fields.Any()) {
            return m_loads.data();
        }
    }
    for (std::size_t n = 0; n < count; ++n) {
        step::SubtractFieldForces<step::ZeroFieldTerms::Subtracted>(
            m_loads[n].v, storage.mass[n], storage.motion[n].velocity, fields);
    }
    return m_loads.data();
}

std::optional<std::int32_t> MeshStepper::Step(MeshStorage& storage, float timeIncrement,
                                              float minNodeForce, std::optional<float> floorHeight,
                                              step::FieldForces fields,
                                              const fem::ElasticElements* elastic) {
    PrepareThreads();
    const Float4* loads = Loads(storage, fields, elastic);
    const step::ExplicitFloor floor{floorHeight.value_or(0.0f)};
    int plan = m_plans.Find(m_topology, m_endsOf, storage.visited.get());
    step::NodeRun last;
    step::RunAttempts(timeIncrement, minNodeForce, [&](bool first, float h) {
        if (first) {
            last = floorHeight ? Sweep<0, true>(storage, loads, plan, h, floor)
                               : Sweep<0, false>(storage, loads, plan, h, floor);
            return last.largestChange;
        }
        // Each retry's pass starts from the flags the previous one left.
        plan = m_plans.Next(m_topology, m_endsOf, plan);
        last = floorHeight ? Sweep<1, true>(storage, loads, plan, h, floor)
                           : Sweep<1, false>(storage, loads, plan, h, floor);
        return last.largestChange;
    });
    Finish(storage, plan);
    if (last.firstNonFinite < 0) {
        return std::nullopt;
    }
    return last.firstNonFinite;
}
