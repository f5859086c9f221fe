// Cutting a 32^3 lattice: the time from the end of a cut to the next pass
// being possible, the first step after it (the step's tables rebuilt), and
// the step time before and after the cut.
#include "network/Mesh.h"
#include "network/SimulationParameters.h"
#include "network/Spring.h"
#include "network/cut/Cut.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

namespace {
constexpr int kSize = 32;

std::unique_ptr<CMesh> MovingLattice(int threads) {
    auto mesh = std::make_unique<CMesh>(kSize, kSize, kSize, SimulationParameters{}.nodeMass);
    const SimulationParameters p;
    mesh->BuildLattice(true, p.springConstant, p.damping, p.preTension);
    mesh->m_nodes[0].m_externalForce.Set(0.4f, -0.3f, 0.2f);
    mesh->m_nodes[mesh->m_nodeCount - 1].m_externalForce.Set(-0.4f, 0.3f, -0.2f);
    mesh->SetStepThreads(threads);
    for (int step = 0; step < 3; ++step) {
        mesh->StepWithFloor(0.1f, -1.0f, -2.0f);
    }
    return mesh;
}

std::int64_t SpringCount(const CMesh& mesh) {
    std::int64_t entries = 0;
    for (std::int32_t n = 0; n < mesh.m_nodeCount; ++n) {
        entries += static_cast<std::int64_t>(mesh.Nodes()[n].m_springs.size());
    }
    return entries / 2;
}

// The cut: five planes across x, of which the springs first in index order
// up to a tenth of all, as a stroke that stops short of the far side would.
std::vector<CSpring*> TenthOfTheSprings(const CMesh& mesh) {
    std::vector<CSpring*> cut;
    for (double x : {-0.6, -0.3, 0.0, 0.3, 0.6}) {
        CutPlane plane;
        plane.point[0] = x + 0.01;
        plane.normal[0] = 1.0;
        plane.normal[2] = 0.0;
        const std::vector<CSpring*> more = SpringsCutByPlane(mesh, plane);
        cut.insert(cut.end(), more.begin(), more.end());
    }
    std::stable_sort(cut.begin(), cut.end(), [](const CSpring* a, const CSpring* b) {
        return a->m_node1->Index() < b->m_node1->Index();
    });
    cut.resize(static_cast<std::size_t>(SpringCount(mesh) / 10));
    return cut;
}

double Milliseconds(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// The measured time is removing the springs, with the mesh lock held; the
// counters add finding them by the planes and the first step after it.
void BM_CutTenPercent(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    double findMs = 0.0;
    double firstStepMs = 0.0;
    double removed = 0.0;
    for (auto _ : state) {
        std::unique_ptr<CMesh> mesh = MovingLattice(static_cast<int>(state.range(0)));
        const auto t0 = Clock::now();
        const std::vector<CSpring*> cut = TenthOfTheSprings(*mesh);
        const auto t1 = Clock::now();
        removed = static_cast<double>(mesh->RemoveSprings(cut));
        const auto t2 = Clock::now();
        mesh->StepWithFloor(0.1f, -1.0f, -2.0f);
        const auto t3 = Clock::now();
        state.SetIterationTime(std::chrono::duration<double>(t2 - t1).count());
        findMs += Milliseconds(t1 - t0);
        firstStepMs += Milliseconds(t3 - t2);
    }
    const auto perIteration = [&](double total) {
        return benchmark::Counter(total, benchmark::Counter::kAvgIterations);
    };
    state.counters["find_ms"] = perIteration(findMs);
    state.counters["first_step_ms"] = perIteration(firstStepMs);
    state.counters["removed"] = removed;
}
BENCHMARK(BM_CutTenPercent)
    ->ArgNames({"threads"})
    ->Arg(1)
    ->Arg(0)
    ->UseManualTime()
    ->Iterations(10)
    ->Unit(benchmark::kMillisecond);

// Finding what one piece of a scalpel stroke crosses, the lattice seen along
// z: what the window pays each time a drawn stroke grows.
void BM_StrokePiece(benchmark::State& state) {
    std::unique_ptr<CMesh> mesh = MovingLattice(1);
    std::vector<ScreenPoint> onScreen;
    for (std::int32_t n = 0; n < mesh->m_nodeCount; ++n) {
        const CNode& node = mesh->m_nodes[n];
        onScreen.push_back(
            {400.0 + 300.0 * node.m_position[0], 400.0 + 300.0 * node.m_position[1]});
    }
    const std::vector<ScreenPoint> piece = {{390.0, 100.0}, {420.0, 700.0}};
    std::size_t found = 0;
    for (auto _ : state) {
        found = SpringsCrossingStroke(*mesh, onScreen, piece).size();
        benchmark::DoNotOptimize(found);
    }
    state.counters["crossed"] = static_cast<double>(found);
}
BENCHMARK(BM_StrokePiece)->Unit(benchmark::kMillisecond);

// Steady steps (all four passes) of the whole lattice (cut 0) and of the
// lattice after the cut (cut 1).
void BM_StepAroundCut(benchmark::State& state) {
    std::unique_ptr<CMesh> mesh = MovingLattice(static_cast<int>(state.range(1)));
    if (state.range(0) != 0) {
        mesh->RemoveSprings(TenthOfTheSprings(*mesh));
        mesh->StepWithFloor(0.1f, -1.0f, -2.0f);
    }
    for (auto _ : state) {
        mesh->StepWithFloor(0.1f, -1.0f, -2.0f);
        benchmark::ClobberMemory();
    }
    state.counters["springs"] = static_cast<double>(SpringCount(*mesh));
}
BENCHMARK(BM_StepAroundCut)
    ->ArgsProduct({{0, 1}, {1, 0}})
    ->ArgNames({"cut", "threads"})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
