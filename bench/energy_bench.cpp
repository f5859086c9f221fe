// The energy sums the worker adds to every pass, against the step they follow:
// time per call on the default 4x4x4 lattice and on larger ones.
#include "network/Energy.h"
#include "network/Mesh.h"
#include "network/SimulationParameters.h"

#include <benchmark/benchmark.h>

namespace {

// A lattice in motion: two opposite corner forces and a few steps, so that
// velocities and stretches are not zero.
struct MovingLattice {
    explicit MovingLattice(int n) : mesh(n, n, n, SimulationParameters{}.nodeMass) {
        const SimulationParameters p;
        mesh.BuildLattice(true, p.springConstant, p.damping, p.preTension);
        mesh.Nodes()[0].m_externalForce.Set(0.4f, -0.3f, 0.2f);
        mesh.Nodes()[mesh.m_nodeCount - 1].m_externalForce.Set(-0.4f, 0.3f, -0.2f);
        for (int step = 0; step < 5; ++step) {
            mesh.StepWithFloor(p.timeIncrement, p.minNodeForce, -2.0f);
        }
    }
    CMesh mesh;
};

void BM_ComputeEnergy(benchmark::State& state) {
    const MovingLattice lattice(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(ComputeEnergy(lattice.mesh));
    }
}

// The worker's step with the default parameters, for comparison.
void BM_WorkerStep(benchmark::State& state) {
    MovingLattice lattice(static_cast<int>(state.range(0)));
    const SimulationParameters p;
    for (auto _ : state) {
        lattice.mesh.StepWithFloor(p.timeIncrement, p.minNodeForce, -2.0f);
        benchmark::ClobberMemory();
    }
}

BENCHMARK(BM_ComputeEnergy)->Arg(4)->Arg(16)->Arg(32);
BENCHMARK(BM_WorkerStep)->Arg(4)->Arg(16)->Arg(32);

} // namespace

BENCHMARK_MAIN();
