#pragma once

#include "KernelTable.h"
#include "PassPlans.h"
#include "ThreadPool.h"
#include "Topology.h"

#include <cstdint>
#include <memory>
#include <vector>

class CMesh;
class MeshStorage;

// Runs the spring pass and the time step of one mesh on its flat storage.
// Keeps what depends only on the connections (the topology tables and the
// cached pass plans) and the threads, from step to step; nothing is shared
// between meshes.
class MeshStepper {
public:
    MeshStepper() = default;
    MeshStepper(const MeshStepper&) = delete;
    MeshStepper& operator=(const MeshStepper&) = delete;

    // 0: automatic (by the mesh's size).
    void SetThreads(int threads) { m_requestedThreads = threads; }
    void SetInstructions(step::Instructions instructions) { m_instructions = instructions; }

    void ComputeSpringForces(CMesh& mesh, MeshStorage* storage);
    void Step(CMesh& mesh, MeshStorage* storage, float timeIncrement, float minNodeForce,
              bool floor, float floorHeight);

    // Nodes from which more than one thread pays, and the most threads used.
    static constexpr std::int32_t kThreadedFromNodes = 4096;
    static constexpr int kMaxAutomaticThreads = 8;
    static constexpr std::int32_t kBlocksPerThread = 16; // automatic: at least this much each

private:
    // False when the mesh steps on its objects instead.
    bool Prepare(CMesh& mesh, MeshStorage* storage);
    int ThreadsFor(std::int32_t nodeCount) const;
    template <int attempt, bool floor>
    float Sweep(MeshStorage& storage, int plan, float h, float floorHeight);
    void EvaluateOnly(MeshStorage& storage, int plan);
    void Finish(MeshStorage& storage, int plan);

    int m_requestedThreads = 0;
    step::Instructions m_instructions = step::Instructions::Best;
    const step::KernelTable* m_kernels = nullptr;
    bool m_usable = false;
    MeshStorage* m_storage = nullptr; // what the tables were built for
    const CNode* m_nodes = nullptr;
    std::int32_t m_nodeCount = -1;
    std::uint64_t m_version = 0;
    step::Topology m_topology;
    step::PassPlans m_plans;
    std::unique_ptr<step::ThreadPool> m_pool;
    // Per thread: first block, and the largest change of its last sweep.
    std::vector<std::int32_t> m_firstBlock;
    std::vector<float> m_largest;
};
