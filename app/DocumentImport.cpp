// A volume or surface mesh read on a thread of its own while the window
// waits in a progress dialog, and the check that comes before every open.

#include "app/DocumentImport.h"

#include "app/GelvoraView.h"
#include "app/ImportProgress.h"
#include "app/ReasonText.h"
#include "app/dialogs/ModalDialogs.h"
#include "res/CommandIds.h"
#include "res/Strings.h"
#include "session/bodies/BodySource.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <atomic>

bool CanOpenForReading(QWidget* parent, const QString& path) {
    // Only a regular file is opened: a FIFO would block the open until a writer
    // comes, a device such as /dev/zero never ends. Both freeze the window.
    const QFileInfo info(path);
    QFile file(path);
    if (!path.isEmpty() && info.isFile() && file.open(QIODevice::ReadOnly)) {
        return true;
    }
    const int message =
        !path.isEmpty() && info.exists() ? res::IDS_FILE_NOT_OPENED : res::IDS_FILE_NOT_FOUND;
    ShowMessage(parent, res::QtString(message).arg(QDir::toNativeSeparators(path)));
    return false;
}

ImportOutcome ImportIntoView(CGelvoraView& view, const QString& path,
                             const ImportSettings& importSettings,
                             const std::optional<ImportMaterial>& material) {
    if (!CanOpenForReading(&view, path)) {
        return ImportOutcome::Failed;
    }
    // The settings as the import began: the window's events run while it waits.
    const ImportSettings settings = importSettings;
    const QString shownName = QDir::toNativeSeparators(path);
    SimulationParameters parameters = view.Session().CurrentParameters();
    if (material) {
        parameters.material = material->kind;
        parameters.elastic = material->elastic;
    }
    const std::string fileName = QFile::encodeName(path).toStdString();
    ProgressRun run =
        MakeWithProgress(view.window(), shownName, [&](const std::atomic<bool>* cancel) {
            ImportSettings told = settings;
            told.cancel = cancel;
            return MakeBody(BodySource::File(fileName), parameters, told);
        });
    MadeBody& body = run.body;

    // A cancel pressed while the body was being finished still wins.
    if (run.cancelled) {
        ShowMessage(&view,
                    QCoreApplication::translate("CGelvoraDoc",
                                                "Das Einlesen von %1 wurde abgebrochen; der "
                                                "bisherige Körper bleibt.")
                        .arg(shownName),
                    false);
        return ImportOutcome::Cancelled;
    }
    if (!body.mesh) {
        const QString reason = ReasonText(body.why, body.error);
        ShowMessage(
            &view, QCoreApplication::translate(
                       "CGelvoraDoc", "%1 ergibt keinen Körper; der bisherige Körper bleibt.\n\n%2")
                       .arg(shownName, reason));
        return ImportOutcome::Failed;
    }
    // Built on the import's thread already; a replay imports the file again.
    view.ReplaceMesh(command::SourcedBody{BodySource::File(fileName), parameters, settings},
                     std::move(body.mesh));
    view.SetDrawMode(DrawMode::Surface);
    view.RequestRedraw();
    return ImportOutcome::Imported;
}
