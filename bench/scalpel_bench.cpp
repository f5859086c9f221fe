// The scalpel on a 32^3 lattice in a 900 x 650 view: a stroke's last cut
// removing about a tenth of the springs, timed from the end of the stroke
// (the nodes projected, the springs found and removed under the mesh lock)
// to the next pass being possible; the first pass after it (the step's
// tables rebuilt) and steady passes before and after the cut.
#include "network/LatticeFromParameters.h"
#include "render/camera/NodePicking.h"
#include "session/Scalpel.h"
#include "session/Session.h"
#include "session/commands/EditParameters.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

namespace {

constexpr int kSize = 32;

std::unique_ptr<CSession> MovingLattice(int threads) {
    auto session = std::make_unique<CSession>();
    EditParameters(*session, [](SimulationParameters& p) { p.sizeX = p.sizeY = p.sizeZ = kSize; });
    session->SetEnergyWanted(false);
    session->Submit(command::ReplaceBody{command::LatticeBody{session->Parameters()}});
    CMesh& mesh = *session->Mesh();
    mesh.m_nodes[0].m_externalForce.Set(0.4f, -0.3f, 0.2f);
    mesh.m_nodes[mesh.m_nodeCount - 1].m_externalForce.Set(-0.4f, 0.3f, -0.2f);
    mesh.SetStepThreads(threads);
    for (int pass = 0; pass < 3; ++pass) {
        session->RunPass();
    }
    return session;
}

ViewGeometry View() {
    return ViewGeometry{CameraPose{}, 4.5, 900.0, 650.0};
}

// What the view does at the end of a stroke: each node where the frame shows it.
std::vector<CScalpel::Point> Project(CSession& session) {
    const ViewGeometry view = View();
    std::vector<CScalpel::Point> onScreen;
    const CMesh& mesh = *session.Mesh();
    onScreen.reserve(static_cast<std::size_t>(mesh.m_nodeCount));
    for (std::int32_t n = 0; n < mesh.m_nodeCount; ++n) {
        const CVector& p = mesh.Nodes()[n].m_position;
        const ProjectedPoint seen = ProjectToScreen(view, {p[0], p[1], p[2]});
        const double nowhere = std::numeric_limits<double>::quiet_NaN();
        onScreen.push_back(seen.depth > 0.0 ? CScalpel::Point{seen.x, seen.y}
                                            : CScalpel::Point{nowhere, nowhere});
    }
    return onScreen;
}

// Four strokes down and up through the body between node columns, drawn in
// one go: their last cut takes them all.
CScalpel ZigZag() {
    CScalpel scalpel;
    const double columns[] = {330.0, 400.0, 470.0, 540.0};
    scalpel.Begin({columns[0], 80.0});
    bool down = true;
    for (const double x : columns) {
        scalpel.Extend({x, down ? 80.0 : 570.0});
        scalpel.Extend({x, down ? 570.0 : 80.0});
        down = !down;
    }
    return scalpel;
}

std::int64_t SpringCount(const CMesh& mesh) {
    std::int64_t entries = 0;
    for (std::int32_t n = 0; n < mesh.m_nodeCount; ++n) {
        entries += static_cast<std::int64_t>(mesh.Nodes()[n].m_springs.size());
    }
    return entries / 2;
}

double Milliseconds(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// Measured: projecting and cutting. Counters: the projection alone and the
// first pass after the cut.
void BM_ScalpelTenPercent(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    double projectMs = 0.0;
    double firstPassMs = 0.0;
    double share = 0.0;
    for (auto _ : state) {
        std::unique_ptr<CSession> session = MovingLattice(static_cast<int>(state.range(0)));
        const double before = static_cast<double>(SpringCount(*session->Mesh()));
        CScalpel scalpel = ZigZag();
        const auto t0 = Clock::now();
        const std::vector<CScalpel::Point> onScreen = Project(*session);
        const auto t1 = Clock::now();
        const std::int64_t removed = scalpel.Cut(*session, onScreen);
        const auto t2 = Clock::now();
        session->RunPass();
        const auto t3 = Clock::now();
        state.SetIterationTime(std::chrono::duration<double>(t2 - t0).count());
        projectMs += Milliseconds(t1 - t0);
        firstPassMs += Milliseconds(t3 - t2);
        share = static_cast<double>(removed) / before;
    }
    const auto perIteration = [&](double total) {
        return benchmark::Counter(total, benchmark::Counter::kAvgIterations);
    };
    state.counters["project_ms"] = perIteration(projectMs);
    state.counters["first_pass_ms"] = perIteration(firstPassMs);
    state.counters["removed_share"] = share;
}
BENCHMARK(BM_ScalpelTenPercent)
    ->ArgNames({"threads"})
    ->Arg(1)
    ->Arg(0)
    ->UseManualTime()
    ->Iterations(10)
    ->Unit(benchmark::kMillisecond);

// Steady passes of the whole lattice (cut 0) and after the scalpel's cut (cut 1).
void BM_PassAroundScalpel(benchmark::State& state) {
    std::unique_ptr<CSession> session = MovingLattice(static_cast<int>(state.range(1)));
    if (state.range(0) != 0) {
        CScalpel scalpel = ZigZag();
        scalpel.Cut(*session, Project(*session));
        session->RunPass();
    }
    for (auto _ : state) {
        session->RunPass();
        benchmark::ClobberMemory();
    }
    state.counters["springs"] = static_cast<double>(SpringCount(*session->Mesh()));
}
BENCHMARK(BM_PassAroundScalpel)
    ->ArgsProduct({{0, 1}, {1, 0}})
    ->ArgNames({"cut", "threads"})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
