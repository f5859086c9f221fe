// The running propagation worker in a shown view, where each pass waits for
// its repaint: steps per second at Maximal on the default 4x4x4 lattice and
// on a 32x32x32 lattice, simulated seconds per wall second in every speed
// mode on the default lattice and at Echtzeit on the 32x32x32 one, and the
// frames drawn per second meanwhile. Needs an X display (xvfb-run).
// `gelvora --propagate SPEED --quit-after SECONDS` measures the same in the
// application itself.
#include "app/GelvoraView.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <atomic>
#include <benchmark/benchmark.h>

namespace {

// Wall time one measurement lets the worker run, ms.
constexpr int kRunMs = 4000;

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

void RunWorker(benchmark::State& state, int size, PropagationSpeed speed) {
    CountingView view;
    view.SetPropagationSpeed(speed);
    view.resize(640, 480);
    view.show();
    view.EnsureInitialized();
    view.m_parameters.sizeX = view.m_parameters.sizeY = view.m_parameters.sizeZ = size;
    view.OnInitLattice();
    long total = 0;
    double seconds = 0.0;
    double simulated = 0.0;
    long frames = 0;
    for (auto _ : state) {
        view.passes = 0;
        const float timeBefore = view.m_simulationTime;
        const int framesBefore = view.DrawnFrameCount();
        QElapsedTimer timer;
        timer.start();
        view.OnPropagate();
        QEventLoop loop;
        QTimer::singleShot(kRunMs, Qt::PreciseTimer, &loop, &QEventLoop::quit);
        loop.exec();
        view.StopWorker();
        const double elapsed = double(timer.nsecsElapsed()) * 1e-9;
        state.SetIterationTime(elapsed);
        total += view.passes;
        seconds += elapsed;
        simulated += double(view.m_simulationTime - timeBefore);
        frames += view.DrawnFrameCount() - framesBefore;
    }
    state.counters["steps_per_s"] = double(total) / seconds;
    state.counters["sim_s_per_wall_s"] = simulated / seconds;
    state.counters["frames_per_s"] = double(frames) / seconds;
    state.counters["nodes"] = double(view.m_mesh->m_nodeCount);
}

} // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    struct Scene {
        const char* name;
        int size;
        PropagationSpeed speed;
    };
    const Scene scenes[] = {
        {"Worker/Lattice4/Maximal", 4, PropagationSpeed::Maximum},
        {"Worker/Lattice32/Maximal", 32, PropagationSpeed::Maximum},
        {"Worker/Lattice32/Echtzeit", 32, PropagationSpeed::RealTime},
        {"Worker/Lattice4/Quarter", 4, PropagationSpeed::Quarter},
        {"Worker/Lattice4/Echtzeit", 4, PropagationSpeed::RealTime},
        {"Worker/Lattice4/Four", 4, PropagationSpeed::Four},
        {"Worker/Lattice4/Sixteen", 4, PropagationSpeed::Sixteen},
    };
    for (const Scene& scene : scenes) {
        benchmark::RegisterBenchmark(scene.name, RunWorker, scene.size, scene.speed)
            ->UseManualTime()
            ->Iterations(2)
            ->Unit(benchmark::kSecond);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
