#pragma once

#include "Contacts.h"
#include "Kernels.h"
#include "Loads.h"
#include "PassPlans.h"
#include "ThreadPool.h"
#include "Topology.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class MeshStorage;
namespace fem {
class ElasticElements;
}

// Runs the spring pass and the time step of one mesh on its flat storage.
// Keeps what depends only on the connections (the topology tables and the
// cached pass plans) and the mesh's one pool of threads, which the other
// integrators share, from step to step; nothing is shared between meshes.
// The owner hands it the topology whenever NeedsTopology.
class MeshStepper {
public:
    MeshStepper() = default;
    MeshStepper(const MeshStepper&) = delete;
    MeshStepper& operator=(const MeshStepper&) = delete;

    // 0: automatic (by the mesh's size, step::StepThreads).
    void SetThreads(int threads) { m_requestedThreads = threads; }

    // True when the tables are not those of `storage`'s connections for its
    // first `nodeCount` nodes.
    bool NeedsTopology(const MeshStorage& storage, std::int32_t nodeCount) const;
    // The finished tables of `storage`'s current connections; `endsOf` names
    // each record's ends while they stay current.
    void SetTopology(step::Topology topology, const MeshStorage& storage,
                     step::Topology::EndsOf endsOf);
    const step::Topology& Topology() const { return m_topology; }
    // The tables with springs indexed by record, for readers of a spring by
    // its record (the other integrators, the energy); made on the first call.
    const step::Topology& IndexedTopology() {
        m_topology.IndexSprings();
        return m_topology;
    }

    // The spring pass and the time step; the topology is current. The step
    // runs the stages fused: the loads (the external forces, and the field
    // forces at the velocities of the step's start, which every retry sees
    // as the nodes' own), the springs, the floor's contact and the update.
    void ComputeSpringForces(MeshStorage& storage);
    // Returns the first node whose position or velocity is not finite after
    // the step, found by the last update itself. The elastic elements'
    // forces, computed at the step's start, join the loads.
    std::optional<std::int32_t> Step(MeshStorage& storage, float timeIncrement, float minNodeForce,
                                     std::optional<float> floorHeight,
                                     step::FieldForces fields = {},
                                     const fem::ElasticElements* elastic = nullptr);

    // The mesh's threads, as many as the policy gives for the current
    // topology; the topology is current.
    step::ThreadPool& Pool();

private:
    void PrepareThreads();
    // The loads every update of the step starts from.
    const Float4* Loads(const MeshStorage& storage, step::FieldForces fields,
                        const fem::ElasticElements* elastic);
    template <int attempt, bool withFloor>
    step::NodeRun Sweep(MeshStorage& storage, const Float4* loads, int plan, float h,
                        step::ExplicitFloor floor);
    void EvaluateOnly(MeshStorage& storage, int plan);
    void Finish(MeshStorage& storage, int plan);

    int m_requestedThreads = 0;
    const MeshStorage* m_storage = nullptr; // what the tables were built for
    std::uint64_t m_version = 0;
    step::Topology m_topology;
    step::Topology::EndsOf m_endsOf;
    step::PassPlans m_plans;
    std::unique_ptr<step::ThreadPool> m_pool;
    // Per thread: first block, and what its last sweep's updates found.
    std::vector<std::int32_t> m_firstBlock;
    std::vector<step::NodeRun> m_runs;
    std::vector<Float4> m_loads; // the step's loads with field forces
};
