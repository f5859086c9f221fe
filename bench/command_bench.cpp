// The per-pass cost of the session's command queue: a pass with nothing
// queued (the worker's usual pass: one atomic load more than the step), and
// a pass after one submitted command (a node's force, as a pull or a dialog
// sets it, applied and journalled), on the default 4x4x4 lattice and on a
// 32x32x32 lattice with the explicit step and the floor.
#include "network/LatticeFromParameters.h"
#include "session/Session.h"

#include <benchmark/benchmark.h>
#include <memory>

namespace {

std::unique_ptr<CSession> Lattice(int size) {
    auto session = std::make_unique<CSession>(CSession::StartCopy::None);
    session->SetEnergyWanted(false); // the runner's passes: no sums
    SimulationParameters p;
    p.sizeX = p.sizeY = p.sizeZ = size;
    session->ReplaceMesh([p] { return NewLatticeFrom(p); });
    return session;
}

void BM_PassWithEmptyQueue(benchmark::State& state) {
    const auto session = Lattice(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(session->RunPass());
    }
    state.SetItemsProcessed(state.iterations()); // passes
}
BENCHMARK(BM_PassWithEmptyQueue)->Arg(4)->Arg(32)->Unit(benchmark::kMicrosecond);

void BM_PassAfterOneCommand(benchmark::State& state) {
    const auto session = Lattice(static_cast<int>(state.range(0)));
    float f = 0.0f;
    for (auto _ : state) {
        f = f < 0.1f ? f + 0.001f : 0.0f; // small enough to stay stable for any run length
        session->Submit(command::SetNodeForce{0, {f, -f, 0.0f}});
        benchmark::DoNotOptimize(session->RunPass());
    }
    state.SetItemsProcessed(state.iterations()); // passes
}
BENCHMARK(BM_PassAfterOneCommand)->Arg(4)->Arg(32)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
