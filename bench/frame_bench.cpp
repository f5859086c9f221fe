// The frame hand-out: what a drawn frame costs the world under its lock
// (CSession::TakeFrame copying the bodies after a pass, the visited flags
// cleared and recorded), beside the pass itself, on the default 4x4x4
// lattice and on a 32x32x32 lattice; and a frame that finds nothing new.
#include "network/LatticeFromParameters.h"
#include "session/Session.h"

#include <benchmark/benchmark.h>

namespace {

void UseLattice(CSession& session, int size) {
    SimulationParameters parameters = session.Parameters();
    parameters.sizeX = size;
    parameters.sizeY = size;
    parameters.sizeZ = size;
    session.ReplaceMesh([&] { return NewLatticeFrom(parameters); });
    session.Submit(command::SetNodeForce{0, {0.3f, 0.2f, -0.1f}});
}

void BM_Pass(benchmark::State& state) {
    CSession session(CSession::StartCopy::None);
    UseLattice(session, static_cast<int>(state.range(0)));
    for (auto _ : state) {
        session.RunPass();
    }
}

// A frame handed out after every pass: the worst case (the window asks for
// one about every 0.1 s).
void BM_PassAndFrame(benchmark::State& state) {
    CSession session(CSession::StartCopy::None);
    UseLattice(session, static_cast<int>(state.range(0)));
    WorldFrame frame;
    const FrameRequest request;
    for (auto _ : state) {
        session.RunPass();
        session.TakeFrame(frame, request);
    }
}

// The hand-out alone, with the picture marked dirty as a pass marks it.
void BM_TakeFrame(benchmark::State& state) {
    CSession session(CSession::StartCopy::None);
    UseLattice(session, static_cast<int>(state.range(0)));
    session.RunPass();
    WorldFrame frame;
    const FrameRequest request;
    for (auto _ : state) {
        session.Dirty() = true;
        session.TakeFrame(frame, request);
    }
}

// Nothing new since the last frame: only the time and the hovered node.
void BM_TakeCleanFrame(benchmark::State& state) {
    CSession session(CSession::StartCopy::None);
    UseLattice(session, static_cast<int>(state.range(0)));
    WorldFrame frame;
    FrameRequest request;
    request.hoveredNode = 0;
    session.TakeFrame(frame, request);
    for (auto _ : state) {
        session.TakeFrame(frame, request);
    }
}

// Each dirty frame leaves a journal entry; the iterations are bounded so that
// the journal stays small.
BENCHMARK(BM_Pass)->Arg(4)->Iterations(20000);
BENCHMARK(BM_Pass)->Arg(32)->Iterations(400);
BENCHMARK(BM_PassAndFrame)->Arg(4)->Iterations(20000);
BENCHMARK(BM_PassAndFrame)->Arg(32)->Iterations(400);
BENCHMARK(BM_TakeFrame)->Arg(4)->Iterations(20000);
BENCHMARK(BM_TakeFrame)->Arg(32)->Iterations(2000);
BENCHMARK(BM_TakeCleanFrame)->Arg(4)->Arg(32);

} // namespace

BENCHMARK_MAIN();
