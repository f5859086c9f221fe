// CGelvoraView's "Welt" commands: bodies added to the world, scene files opened.

#include "app/GelvoraView.h"
#include "app/ReasonText.h"
#include "app/dialogs/ModalDialogs.h"
#include "meshfile/import/Import.h"
#include "res/Strings.h"

#include <QDir>
#include <QFile>

bool CGelvoraView::AddBody(const BodyRequest& request, std::optional<MadeBody> made) {
    if (made && !made->mesh) {
        if (!made->cancelled) {
            // The reason in the window's language, with the file's name.
            ShowMessage(this, res::QtString(res::IDS_WORLD_ADD_FAILED)
                                  .arg(ReasonWithFile(made->why, made->error)));
        }
        return false;
    }
    StopWorker();
    const CSession::AddResult added = Session().AddBody(request, std::move(made));
    if (added.error.empty() && IsSceneReady()) {
        FitCamera(); // the new body is in view, wherever it went
    }
    RequestRedraw();
    RebaseRecording();
    if (!added.error.empty() && !added.cancelled) {
        ShowMessage(
            this,
            res::QtString(res::IDS_WORLD_ADD_FAILED).arg(ReasonWithFile(added.why, added.error)));
    }
    return added.error.empty();
}

bool CGelvoraView::OpenScene(const QString& path, const ImportSettings& import) {
    StopWorker();
    const CSession::AddResult opened =
        Session().OpenScene(QFile::encodeName(path).toStdString(), import);
    if (opened.error.empty() && IsSceneReady()) {
        FitCamera(); // every body in view (before set-up, the start-up fits it)
    }
    RequestRedraw();
    RebaseRecording();
    if (!opened.error.empty()) {
        ShowMessage(this, res::QtString(res::IDS_SCENE_OPEN_FAILED)
                              .arg(ReasonWithFile(opened.why, opened.error)));
    }
    return opened.error.empty();
}
