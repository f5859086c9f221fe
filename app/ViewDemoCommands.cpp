#include "app/GelvoraView.h"
#include "app/ViewDemoHost.h"
#include "app/dialogs/ModalDialogs.h"
#include "session/scenes/DataFiles.h"
#include "session/scenes/Demonstrations.h"

#include <QCoreApplication>
#include <QString>
#include <chrono>
#include <mutex>

// The demonstrations of the Demos menu. Each leaves the worker stopped.

namespace {

// Opens the gall-bladder file found by the data-file lookup and shakes it;
// tells the user when the mesh then held is too small for the two forces.
void ShakeGallBladder(CGelvoraView& view, const char* fileName) {
    view.EndRotationPlayback();
    CViewDemoHost host(view);
    const std::string path =
        FindDataFile(fileName, QCoreApplication::applicationDirPath().toStdString());
    const GallBladderOutcome outcome = SetUpGallBladderDemo(host, path);
    // Also when the open failed and the previous mesh stays: the demonstration starts afresh.
    view.RestartEnergyCurve();
    if (outcome == GallBladderOutcome::ForcesSet) {
        return;
    }
    int nodes = 0;
    {
        const std::lock_guard lock(view.m_meshMutex);
        nodes = view.m_mesh ? view.m_mesh->m_nodeCount : 0;
    }
    ShowMessage(&view, QStringLiteral("Die Kräfte der Demonstration wurden nicht angelegt: Das "
                                      "Netz hat %1 Knoten, nötig sind mindestens %2.")
                           .arg(nodes)
                           .arg(kGallBladderMinNodes));
}

} // namespace

// Rotation runs its passes on this thread, as the headless host does. At
// Maximal they run back to back at once; at any other speed a timer spreads
// them so that the simulated time keeps the chosen pace, and the window
// answers in between. Either way the passes, forces and final state are
// those of RunRotationDemo; any other command ends a playing Rotation first.
void CGelvoraView::OnDemoRotation() {
    EndRotationPlayback();
    CViewDemoHost host(*this);
    BeginRotationDemo(host);
    m_rotationPass = 0;
    const double factor = SpeedFactor(m_speed);
    if (factor > 0.0) {
        m_rotationPacer.Restart(factor, CPacer::Clock::now());
        ScheduleRotationPass();
        return;
    }
    while (PlayRotationPass()) {
    }
}

bool CGelvoraView::PlayRotationPass() {
    CViewDemoHost host(*this);
    if (!RunRotationPass(host, m_rotationPass)) {
        m_rotationPass = -1; // no mesh to turn: over, as RunRotationDemo is
        return false;
    }
    {
        std::lock_guard lock(m_meshMutex);
        AppendEnergySample();
    }
    if (++m_rotationPass < kRotationPasses) {
        return true;
    }
    m_rotationPass = -1;
    EndRotationDemo(host);
    return false;
}

void CGelvoraView::OnRotationTimer() {
    if (IsRotationPlaying() && PlayRotationPass()) {
        ScheduleRotationPass();
    }
}

void CGelvoraView::ScheduleRotationPass() {
    // A pass runs when the simulated time at its end is due: the last one at
    // 70 increments (7 s at Echtzeit with the default increment).
    const auto wait = m_rotationPacer.AfterPass(m_parameters.timeIncrement, CPacer::Clock::now());
    // Rounded up: a pass never comes before its simulated time is due.
    const auto waitMs = std::chrono::ceil<std::chrono::milliseconds>(wait);
    m_rotationTimer.start(static_cast<int>(waitMs.count()));
}

void CGelvoraView::EndRotationPlayback() {
    if (!IsRotationPlaying()) {
        return;
    }
    m_rotationTimer.stop();
    m_rotationPass = -1;
    CViewDemoHost host(*this);
    EndRotationDemo(host);
    RequestRedraw();
}

void CGelvoraView::OnDemoCrash() {
    EndRotationPlayback();
    CViewDemoHost host(*this);
    SetUpCrashDemo(host);
}

void CGelvoraView::OnDemoFullGallBladder() {
    ShakeGallBladder(*this, kFullGallBladderFile);
}

void CGelvoraView::OnDemoEmptyGallBladder() {
    ShakeGallBladder(*this, kEmptyGallBladderFile);
}
