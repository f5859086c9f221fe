#include "app/GelvoraView.h"
#include "app/dialogs/ModalDialogs.h"
#include "res/Strings.h"
#include "session/scenes/DataFiles.h"
#include "session/scenes/Demonstrations.h"

#include <QCoreApplication>
#include <QString>
#include <optional>

// The demonstrations of the Demos menu. Each leaves the worker stopped.

namespace {

// Opens the gall-bladder file found by the data-file lookup and shakes it;
// tells the user when the mesh then held is too small for the two forces.
void ShakeGallBladder(CGelvoraView& view, DemoHost& host, const char* fileName) {
    const std::string path =
        FindDataFile(fileName, QCoreApplication::applicationDirPath().toStdString());
    const GallBladderOutcome outcome = SetUpGallBladderDemo(host, path);
    view.Session().KeepStart(); // Reset goes back to the shaken body, bitmap kept
    // Also when the open failed and the previous mesh stays: the demonstration starts afresh.
    view.Session().RestartEnergyCurve();
    if (outcome == GallBladderOutcome::ForcesSet) {
        return;
    }
    const std::optional<CSession::BodyInfo> body = view.Session().Body();
    const int nodes = body ? body->nodeCount : 0;
    ShowMessage(&view,
                res::QtString(res::IDS_DEMO_TOO_FEW_NODES).arg(nodes).arg(kGallBladderMinNodes));
}

} // namespace

// Rotation runs its passes on this thread, as the headless host does, at the
// chosen speed (CRotationPlayback).
void CGelvoraView::OnDemoRotation() {
    m_rotation.Start(SpeedFactor(m_speed));
}

void CGelvoraView::OnDemoCrash() {
    SetUpCrashDemo(m_demoHost);
    Session().KeepStart(); // Reset goes back to the body as the demonstration set it up
}

void CGelvoraView::OnDemoFullGallBladder() {
    ShakeGallBladder(*this, m_demoHost, kFullGallBladderFile);
}

void CGelvoraView::OnDemoEmptyGallBladder() {
    ShakeGallBladder(*this, m_demoHost, kEmptyGallBladderFile);
}
