// The world's history on a 32x32x32 lattice (and the default 4x4x4 one):
//  - BM_Simulate/k: k passes, what going back saves;
//  - BM_UndoBack/k: an undo of a pin taken k passes ago (the nearest keyframe
//    put back and the journal replayed up to the pin), keyframes chosen as
//    the window chooses them, after a run long enough to have taken several;
//  - BM_Scrub: the timeline's handle dragged back over that run, a GoTo a
//    few passes further back each time (what a drag shows, less the drawing);
//  - BM_Keyframe/size: taking one keyframe (a pass with a keyframe after
//    every pass, less the pass in BM_Pass);
//  - BM_MemoryPerMinute: the keyframes and journal a window's simulated
//    minute keeps (600 passes at the default 0.1 s, a frame every other pass,
//    a pull re-aimed every pass), as counters;
//  - BM_Pass/size/history: a pass with the history off and kept but idle.
#include "session/Session.h"

#include <benchmark/benchmark.h>
#include <memory>

namespace {

std::unique_ptr<CSession> Lattice(int size, bool history) {
    auto session = std::make_unique<CSession>();
    session->SetEnergyWanted(false);
    SimulationParameters p;
    p.sizeX = p.sizeY = p.sizeZ = size;
    session->Submit(command::ReplaceBody{command::LatticeBody{p}});
    session->Submit(command::SetNodeForce{0, {0.0f, 0.05f, 0.02f}});
    if (history) {
        session->EnableHistory();
    }
    return session;
}

void BM_Simulate(benchmark::State& state) {
    const auto session = Lattice(32, false);
    for (auto _ : state) {
        for (std::int64_t pass = 0; pass < state.range(0); ++pass) {
            benchmark::DoNotOptimize(session->RunPass());
        }
    }
    state.counters["passes"] = double(state.range(0));
}
BENCHMARK(BM_Simulate)->Arg(8)->Arg(32)->Arg(128)->Unit(benchmark::kMillisecond);

constexpr int kLongRun = 1500; // passes before an undo or a drag: several keyframes apart

// The mean passes between the keyframes kept after the first.
double KeyframeInterval(const CSession::HistoryInfo& info) {
    return info.keyframes > 1 ? double(info.passes - info.startPasses) / double(info.keyframes - 1)
                              : 0.0;
}

void BM_UndoBack(benchmark::State& state) {
    const auto session = Lattice(32, true);
    for (int pass = 0; pass < kLongRun; ++pass) {
        session->RunPass();
    }
    session->TogglePin(5);
    for (std::int64_t pass = 0; pass < state.range(0); ++pass) {
        session->RunPass();
    }
    const CSession::HistoryInfo info = session->History();
    for (auto _ : state) {
        benchmark::DoNotOptimize(session->Undo());
        state.PauseTiming();
        session->Redo();
        state.ResumeTiming();
    }
    state.counters["passes_back"] = double(state.range(0));
    state.counters["keyframes"] = double(info.keyframes);
    state.counters["keyframe_interval"] = KeyframeInterval(info);
}
BENCHMARK(BM_UndoBack)->Arg(8)->Arg(64)->Arg(128)->Arg(512)->Unit(benchmark::kMillisecond);

void BM_Scrub(benchmark::State& state) {
    const auto session = Lattice(32, true);
    for (int pass = 0; pass < kLongRun; ++pass) {
        session->RunPass();
    }
    const CSession::HistoryInfo info = session->History();
    constexpr std::int64_t kStep = 23; // passes back per shown position, none on a keyframe
    std::int64_t at = info.passes;
    for (auto _ : state) {
        at = at - kStep < info.startPasses ? info.passes : at - kStep;
        benchmark::DoNotOptimize(session->GoTo(at));
    }
    state.SetItemsProcessed(state.iterations()); // positions shown
    state.counters["keyframes"] = double(info.keyframes);
    state.counters["keyframe_interval"] = KeyframeInterval(info);
}
BENCHMARK(BM_Scrub)->Unit(benchmark::kMillisecond);

void BM_Keyframe(benchmark::State& state) {
    const auto session = Lattice(static_cast<int>(state.range(0)), false);
    session->EnableHistory({std::uint64_t{64} << 20U, 1}); // thinned: memory freed and taken again
    for (auto _ : state) {
        benchmark::DoNotOptimize(session->RunPass());
    }
    state.counters["keyframe_KiB"] =
        double(session->History().keyframeBytes) / 1024.0 / double(session->History().keyframes);
}
BENCHMARK(BM_Keyframe)->Arg(4)->Arg(32)->Iterations(100)->Unit(benchmark::kMicrosecond);

void BM_MemoryPerMinute(benchmark::State& state) {
    for (auto _ : state) {
        const auto session = Lattice(32, true);
        WorldFrame frame;
        session->StartPull(1000);
        for (int pass = 0; pass < 600; ++pass) {
            session->AimPull([pass](const CSession::Point3& at) {
                return CSession::Point3{at[0] + 0.001 * (pass % 50), at[1] + 0.2, at[2]};
            });
            session->RunPass();
            if (pass % 2 == 1) {
                session->TakeFrame(frame, {});
            }
        }
        session->EndPull();
        state.PauseTiming();
        const CSession::HistoryInfo info = session->History();
        const std::size_t entries = session->Journal().size();
        state.counters["keyframes"] = double(info.keyframes);
        state.counters["keyframe_MiB"] = double(info.keyframeBytes) / (1024.0 * 1024.0);
        state.counters["journal_entries"] = double(entries);
        state.counters["journal_KiB"] = double(entries * sizeof(JournalEntry)) / 1024.0;
        state.ResumeTiming();
    }
}
BENCHMARK(BM_MemoryPerMinute)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_Pass(benchmark::State& state) {
    const auto session = Lattice(static_cast<int>(state.range(0)), state.range(1) != 0);
    for (auto _ : state) {
        benchmark::DoNotOptimize(session->RunPass());
    }
    state.SetItemsProcessed(state.iterations()); // passes
}
BENCHMARK(BM_Pass)
    ->ArgsProduct({{4, 32}, {0, 1}})
    ->ArgNames({"size", "history"})
    ->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
