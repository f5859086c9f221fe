// Time step of generated lattices: time per spring per pass, time per step,
// heap allocations per step, and the peak memory of building a large lattice.
#include "network/Mesh.h"
#include "network/SimulationParameters.h"
#include "network/step/Instructions.h"

#include <benchmark/benchmark.h>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <sys/resource.h>

namespace {
// Counts every allocation of the process; read around the measured steps.
std::uint64_t g_allocations = 0;
} // namespace

namespace {
[[gnu::noinline]] void* Acquire(std::size_t size) {
    ++g_allocations;
    if (void* p = std::malloc(size == 0 ? 1 : size)) {
        return p;
    }
    throw std::bad_alloc();
}
[[gnu::noinline]] void Release(void* p) noexcept {
    std::free(p);
}
} // namespace

void* operator new(std::size_t size) {
    return Acquire(size);
}
void* operator new[](std::size_t size) {
    return Acquire(size);
}
void operator delete(void* p) noexcept {
    Release(p);
}
void operator delete[](void* p) noexcept {
    Release(p);
}
void operator delete(void* p, std::size_t) noexcept {
    Release(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    Release(p);
}

namespace {
struct Lattice {
    explicit Lattice(int n) : mesh(n, n, n, SimulationParameters{}.nodeMass) {
        const SimulationParameters p;
        mesh.BuildLattice(true, p.springConstant, p.damping, p.preTension);
        // Two opposite forces on two corners, as in the rotation demonstration:
        // the body turns and stretches, so every step has force changes.
        mesh.m_nodes[0].m_externalForce.Set(0.4f, -0.3f, 0.2f);
        mesh.m_nodes[mesh.m_nodeCount - 1].m_externalForce.Set(-0.4f, 0.3f, -0.2f);
        for (int n = 0; n < mesh.m_nodeCount; ++n) {
            springs += static_cast<std::int64_t>(mesh.m_nodes[n].m_springs.size());
        }
        springs /= 2;
    }
    CMesh mesh;
    std::int64_t springs = 0;
};

void ReportAllocations(benchmark::State& state, std::uint64_t before) {
    state.counters["allocs/step"] = benchmark::Counter(static_cast<double>(g_allocations - before),
                                                       benchmark::Counter::kAvgIterations);
}

// A negative minimum node force makes all three retries run: four spring
// passes and four node updates per step, so the time divides evenly.
void BM_StepFourPasses(benchmark::State& state) {
    Lattice lattice(static_cast<int>(state.range(0)));
    lattice.mesh.SetStepThreads(static_cast<int>(state.range(1)));
    lattice.mesh.Step(0.1f, -1.0f); // first use of any lazily created scratch
    const std::uint64_t before = g_allocations;
    for (auto _ : state) {
        lattice.mesh.StepWithFloor(0.1f, -1.0f, -2.0f);
        benchmark::ClobberMemory();
    }
    ReportAllocations(state, before);
    state.counters["springs"] = static_cast<double>(lattice.springs);
    state.counters["ns/spring/pass"] = benchmark::Counter(
        static_cast<double>(lattice.springs * 4),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
// Sizes by threads (0: the automatic choice); wall-clock time, since the
// step's threads do the work.
BENCHMARK(BM_StepFourPasses)
    ->ArgsProduct({{8, 16, 32, 48, 64}, {1, 2, 4, 8, 0}})
    ->ArgNames({"n", "threads"})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// The spring pass alone on either instruction set (0: SSE2, 1: AVX2 where the
// processor has it): the same bits, the time per spring.
void BM_SpringPass(benchmark::State& state) {
    const step::Instructions wanted =
        state.range(1) == 0 ? step::Instructions::Sse2 : step::Instructions::Avx2;
    const step::Instructions before = step::ActiveInstructions();
    if (step::UseInstructions(wanted) != wanted) {
        step::UseInstructions(before);
        state.SkipWithError("the processor has no AVX2");
        return;
    }
    Lattice lattice(static_cast<int>(state.range(0)));
    lattice.mesh.SetStepThreads(1);
    lattice.mesh.ComputeSpringForces();
    for (auto _ : state) {
        lattice.mesh.ComputeSpringForces();
        benchmark::ClobberMemory();
    }
    step::UseInstructions(before);
    state.counters["ns/spring"] = benchmark::Counter(static_cast<double>(lattice.springs),
                                                     benchmark::Counter::kIsIterationInvariantRate |
                                                         benchmark::Counter::kInvert);
}
BENCHMARK(BM_SpringPass)
    ->ArgsProduct({{16, 32}, {0, 1}})
    ->ArgNames({"n", "avx2"})
    ->Unit(benchmark::kMillisecond);

// The worker's step with the default parameters: retries as the forces demand.
void BM_StepDefaults(benchmark::State& state) {
    Lattice lattice(static_cast<int>(state.range(0)));
    lattice.mesh.SetStepThreads(static_cast<int>(state.range(1)));
    const SimulationParameters p;
    lattice.mesh.StepWithFloor(p.timeIncrement, p.minNodeForce, -2.0f);
    const std::uint64_t before = g_allocations;
    for (auto _ : state) {
        lattice.mesh.StepWithFloor(p.timeIncrement, p.minNodeForce, -2.0f);
        benchmark::ClobberMemory();
    }
    ReportAllocations(state, before);
}
BENCHMARK(BM_StepDefaults)
    ->ArgsProduct({{4, 16, 32}, {1, 0}})
    ->ArgNames({"n", "threads"})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// Building a 64^3 lattice and stepping it once; run alone for a meaningful
// peak resident size (--benchmark_filter=BuildAndStep).
void BM_BuildAndStep(benchmark::State& state) {
    for (auto _ : state) {
        Lattice lattice(static_cast<int>(state.range(0)));
        lattice.mesh.StepWithFloor(0.1f, 0.05f, -2.0f);
        benchmark::DoNotOptimize(lattice.mesh.m_nodes[0].m_position[0]);
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}
BENCHMARK(BM_BuildAndStep)->Arg(64)->Unit(benchmark::kMillisecond)->Iterations(1);
} // namespace

BENCHMARK_MAIN();
