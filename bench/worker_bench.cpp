// Steps per second of the running propagation worker in a shown view: each
// pass waits for its repaint, so this is the pace a person sees. Scenes: the
// default 4x4x4 lattice and a 32x32x32 lattice. Needs an X display (xvfb-run).
#include "app/GelvoraView.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QThread>
#include <atomic>
#include <benchmark/benchmark.h>

namespace {

// Wall time one measurement lets the worker run, ms.
constexpr int kRunMs = 2000;

class CountingView : public CGelvoraView {
public:
    ~CountingView() override { StopWorker(); }
    std::atomic<long> passes{0};

protected:
    PassResult PropagationPass() override {
        const PassResult result = CGelvoraView::PropagationPass();
        ++passes;
        return result;
    }
};

void RunWorker(benchmark::State& state, int size) {
    CountingView view;
    view.resize(640, 480);
    view.show();
    view.EnsureInitialized();
    view.m_parameters.sizeX = view.m_parameters.sizeY = view.m_parameters.sizeZ = size;
    view.OnInitLattice();
    long total = 0;
    double seconds = 0.0;
    for (auto _ : state) {
        view.passes = 0;
        QElapsedTimer timer;
        timer.start();
        view.OnPropagate();
        while (timer.elapsed() < kRunMs) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }
        view.StopWorker();
        const double elapsed = double(timer.nsecsElapsed()) * 1e-9;
        state.SetIterationTime(elapsed);
        total += view.passes;
        seconds += elapsed;
    }
    state.counters["steps_per_s"] = double(total) / seconds;
    state.counters["nodes"] = double(view.m_mesh->m_nodeCount);
}

} // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    benchmark::RegisterBenchmark("Worker/DefaultLattice4", RunWorker, 4)
        ->UseManualTime()
        ->Iterations(3)
        ->Unit(benchmark::kSecond);
    benchmark::RegisterBenchmark("Worker/Lattice32", RunWorker, 32)
        ->UseManualTime()
        ->Iterations(2)
        ->Unit(benchmark::kSecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
