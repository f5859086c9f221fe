// A world of many bodies in one mesh against one body of the same node count:
// the session's pass over 20 lattices of 8³ (10,240 nodes, appended one after
// the other) and over one lattice of 8 x 8 x 160 and of 16 x 20 x 32 nodes.
// Every pass runs all retries (a negative minimum node force) under gravity
// with the floor, so the passes do the same work each time.
#include "network/Mesh.h"
#include "network/Spring.h"
#include "session/Session.h"
#include "session/bodies/World.h"

#include <benchmark/benchmark.h>
#include <cstdint>
#include <mutex>

namespace {

constexpr int kBodies = 20;
constexpr int kBodySize = 8;

SimulationParameters PassParameters() {
    SimulationParameters p;
    p.minNodeForce = -1.0f;
    p.gravity = 1.0f;
    return p;
}

// The world's bodies side by side along x, each 0.5 apart.
void AddBodies(CSession& session) {
    for (int b = 0; b < kBodies; ++b) {
        BodyRequest request;
        request.source = BodySource::Lattice(kBodySize, kBodySize, kBodySize);
        request.parameters = PassParameters();
        request.placement.position = std::array<float, 3>{3.5f * static_cast<float>(b), 0.0f, 0.0f};
        session.AddBody(request);
    }
}

void AddOneBody(CSession& session, std::int32_t nx, std::int32_t ny, std::int32_t nz) {
    BodyRequest request;
    request.source = BodySource::Lattice(nx, ny, nz);
    request.parameters = PassParameters();
    session.AddBody(request);
}

void RunPasses(benchmark::State& state, CSession& session) {
    session.SetEnergyWanted(false);
    session.Submit(command::SetParameters{PassParameters()});
    std::int64_t springs = 0;
    {
        const std::lock_guard lock(session.MeshMutex());
        CMesh& mesh = *session.Mesh();
        mesh.SetStepThreads(static_cast<int>(state.range(0)));
        for (std::int32_t n = 0; n < mesh.m_nodeCount; ++n) {
            springs += static_cast<std::int64_t>(mesh.m_nodes[n].m_springs.size());
        }
        state.counters["nodes"] = mesh.m_nodeCount;
        state.counters["springs"] = static_cast<double>(springs) / 2.0;
    }
    session.RunPass(); // first use of any lazily created scratch
    for (auto _ : state) {
        benchmark::DoNotOptimize(session.RunPass());
    }
}

void BM_PassTwentyBodies(benchmark::State& state) {
    CSession session{CSession::StartCopy::None};
    AddBodies(session);
    RunPasses(state, session);
}

void BM_PassOneLongBody(benchmark::State& state) {
    CSession session{CSession::StartCopy::None};
    AddOneBody(session, kBodySize, kBodySize, kBodySize * kBodies);
    RunPasses(state, session);
}

void BM_PassOneBlockBody(benchmark::State& state) {
    CSession session{CSession::StartCopy::None};
    AddOneBody(session, 16, 20, 32);
    RunPasses(state, session);
}

// Threads of the step: 1, and the mesh's own choice (0).
BENCHMARK(BM_PassTwentyBodies)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PassOneLongBody)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PassOneBlockBody)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
