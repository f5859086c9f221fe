#include "app/GelvoraView.h"
#include "app/ModalDialogs.h"
#include "app/ViewDemoHost.h"
#include "app/scenes/DataFiles.h"
#include "app/scenes/Demonstrations.h"

#include <QCoreApplication>
#include <QString>
#include <mutex>

// The demonstrations of the Demos menu. Each leaves the worker stopped.

namespace {

// Opens the gall-bladder file found by the data-file lookup and shakes it;
// tells the user when the mesh then held is too small for the two forces.
void ShakeGallBladder(CGelvoraView& view, const char* fileName) {
    CViewDemoHost host(view);
    const std::string path =
        FindDataFile(fileName, QCoreApplication::applicationDirPath().toStdString());
    if (SetUpGallBladderDemo(host, path) == GallBladderOutcome::ForcesSet) {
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

void CGelvoraView::OnDemoRotation() {
    CViewDemoHost host(*this);
    RunRotationDemo(host);
}

void CGelvoraView::OnDemoCrash() {
    CViewDemoHost host(*this);
    SetUpCrashDemo(host);
}

void CGelvoraView::OnDemoFullGallBladder() {
    ShakeGallBladder(*this, kFullGallBladderFile);
}

void CGelvoraView::OnDemoEmptyGallBladder() {
    ShakeGallBladder(*this, kEmptyGallBladderFile);
}
