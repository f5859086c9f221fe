// CGelvoraDoc::ImportDocument: a volume or surface mesh read on a thread of
// its own while the window waits in a progress dialog.

#include "app/GelvoraDoc.h"
#include "app/GelvoraView.h"
#include "app/ImportProgress.h"
#include "app/ImportReason.h"
#include "app/dialogs/ModalDialogs.h"
#include "session/bodies/BodySource.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <atomic>

bool CGelvoraDoc::ImportDocument(const QString& path) {
    m_lastOpenCancelled = false;
    if (!m_view || !CanOpenForReading(path)) {
        return false;
    }
    const QString shownName = QDir::toNativeSeparators(path);
    const ImportSettings settings = m_importSettings;
    const SimulationParameters parameters = m_view->Session().CurrentParameters();
    const std::string fileName = QFile::encodeName(path).toStdString();
    ProgressRun run =
        MakeWithProgress(m_view->window(), shownName, [&](const std::atomic<bool>* cancel) {
            ImportSettings told = settings;
            told.cancel = cancel;
            return MakeBody(BodySource::File(fileName), parameters, told);
        });
    MadeBody& body = run.body;

    // A cancel pressed while the body was being finished still wins.
    if (run.cancelled) {
        m_lastOpenCancelled = true;
        ShowMessage(m_view,
                    QCoreApplication::translate("CGelvoraDoc",
                                                "Das Einlesen von %1 wurde abgebrochen; der "
                                                "bisherige Körper bleibt.")
                        .arg(shownName),
                    false);
        return false;
    }
    if (!body.mesh) {
        const QString reason = ImportFailureReason(body, fileName);
        ShowMessage(m_view, QCoreApplication::translate(
                                "CGelvoraDoc",
                                "%1 ergibt keinen Körper; der bisherige Körper bleibt.\n\n%2")
                                .arg(shownName, reason));
        return false;
    }
    // Built on the import's thread already; a replay imports the file again.
    m_view->ReplaceMesh(command::SourcedBody{BodySource::File(fileName), parameters, settings},
                        std::move(body.mesh));
    m_view->SetDrawMode(DrawMode::Surface);
    m_view->RequestRedraw();
    return true;
}
