// CGelvoraView's "Welt" commands: bodies added to the world, scene files opened.

#include "app/GelvoraView.h"
#include "app/dialogs/ModalDialogs.h"
#include "res/Strings.h"

#include <QFile>

bool CGelvoraView::AddBody(const BodyRequest& request) {
    StopWorker();
    const CSession::AddResult added = Session().AddBody(request);
    RequestRedraw();
    RebaseRecording();
    if (!added.error.empty() && !added.cancelled) {
        ShowMessage(
            this,
            res::QtString(res::IDS_WORLD_ADD_FAILED).arg(QString::fromStdString(added.error)));
    }
    return added.error.empty();
}

bool CGelvoraView::OpenScene(const QString& path, const ImportSettings& import) {
    StopWorker();
    const CSession::AddResult opened =
        Session().OpenScene(QFile::encodeName(path).toStdString(), import);
    RequestRedraw();
    RebaseRecording();
    if (!opened.error.empty()) {
        ShowMessage(
            this,
            res::QtString(res::IDS_SCENE_OPEN_FAILED).arg(QString::fromStdString(opened.error)));
    }
    return opened.error.empty();
}
