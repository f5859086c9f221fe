// The Zeitleiste's handle dragged back over a run on a 32x32x32 lattice in
// the program's window: each position the world rebuilt there (the nearest
// earlier keyframe put back, the journal replayed) and drawn, as a drag shows
// it; the positions shown per second. The run before (1500 passes) has kept
// keyframes as a window run keeps them. Needs an X display (xvfb-run).
#include "app/GelvoraApp.h"
#include "app/GelvoraView.h"
#include "app/frame/MainFrame.h"
#include "app/frame/TimelineDock.h"
#include "app/frame/TimelineSlider.h"
#include "session/Session.h"

#include <QApplication>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

CGelvoraApp* g_app = nullptr;

void BM_TimelineDrag(benchmark::State& state) {
    CGelvoraView& view = *g_app->View();
    CSession& session = view.Session();
    view.OnInitLattice(); // a fresh 32^3 lattice, its history begun anew
    session.EnableHistory();
    session.SetStepThreads(static_cast<int>(state.range(0)));
    for (int pass = 0; pass < 1500; ++pass) {
        session.RunPass();
    }
    auto* dock = g_app->MainFrame()->findChild<CTimelineDock*>();
    dock->show();
    QApplication::processEvents();
    CTimelineSlider& slider = dock->Slider();
    const int last = slider.maximum();
    constexpr int kStep = 23; // passes back per move, none on a keyframe
    int at = last;
    slider.setSliderDown(true);
    for (auto _ : state) {
        at = at - kStep < slider.minimum() ? last : at - kStep;
        const int drawn = view.DrawnFrameCount();
        slider.setSliderPosition(at);
        while (view.DrawnFrameCount() == drawn) { // rebuilt, then drawn when the frame is due
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        }
    }
    slider.setSliderDown(false);
    state.SetItemsProcessed(state.iterations()); // positions shown
    state.counters["keyframes"] = double(session.History().keyframes);
}
// Step threads: as the window chooses them (0), and 4.
BENCHMARK(BM_TimelineDrag)
    ->ArgName("threads")
    ->Arg(0)
    ->Arg(4)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3.0)
    ->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QTemporaryDir settings; // never the user's settings or recent files
    QStandardPaths::setTestModeEnabled(true);
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
    auto app = std::make_unique<CGelvoraApp>();
    if (!app->InitInstance({QStringLiteral("--lattice"), QStringLiteral("32"), QStringLiteral("32"),
                            QStringLiteral("32")})) {
        return 1;
    }
    g_app = app.get();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
