// CGelvoraDoc::ImportDocument: a volume or surface mesh read on a thread of
// its own while the window waits in a progress dialog.

#include "app/GelvoraDoc.h"
#include "app/GelvoraView.h"
#include "app/dialogs/ModalDialogs.h"
#include "session/bodies/BodySource.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProgressDialog>
#include <QTimer>
#include <atomic>
#include <new>
#include <thread>

namespace {

// How often the waiting window looks whether the import has finished, ms.
constexpr int kImportPollMs = 10;

MadeBody RunImport(const std::string& fileName, const SimulationParameters& parameters,
                   const ImportSettings& settings) {
    try {
        return MakeBody(BodySource::File(fileName), parameters, settings);
    } catch (const std::bad_alloc&) {
        MadeBody failed;
        failed.reason = "there is not enough memory for the body";
        return failed;
    }
}

} // namespace

bool CGelvoraDoc::ImportDocument(const QString& path) {
    m_lastOpenCancelled = false;
    if (!m_view || !CanOpenForReading(path)) {
        return false;
    }
    const QString shownName = QDir::toNativeSeparators(path);
    std::atomic<bool> cancel{false};
    std::atomic<bool> finished{false};
    ImportSettings settings = m_importSettings;
    settings.cancel = &cancel;
    MadeBody body;
    const SimulationParameters parameters = m_view->Session().CurrentParameters();
    std::thread reader([&, fileName = QFile::encodeName(path).toStdString()] {
        body = RunImport(fileName, parameters, settings);
        finished.store(true);
    });

    {
        // Window-modal: the window's commands wait, its worker and repaints go on.
        QProgressDialog progress(QStringLiteral("%1 wird eingelesen …").arg(shownName),
                                 QStringLiteral("Abbrechen"), 0, 0, m_view->window());
        progress.setWindowTitle(QStringLiteral("Körper einlesen"));
        progress.setWindowModality(Qt::WindowModal);
        progress.setMinimumDuration(0);
        progress.setAutoClose(false);
        progress.setAutoReset(false);
        QObject::connect(&progress, &QProgressDialog::canceled, [&cancel] { cancel.store(true); });
        QEventLoop wait;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, &wait, [&] {
            if (progress.wasCanceled()) {
                cancel.store(true); // also a cancel() that no button press announced
            }
            if (finished.load()) {
                wait.quit();
            }
        });
        poll.start(kImportPollMs);
        progress.show();
        wait.exec();
    }
    reader.join();

    // A cancel pressed while the body was being finished still wins.
    if (cancel.load() || body.cancelled) {
        m_lastOpenCancelled = true;
        ShowMessage(m_view,
                    QStringLiteral("Das Einlesen von %1 wurde abgebrochen; der bisherige Körper "
                                   "bleibt.")
                        .arg(shownName),
                    false);
        return false;
    }
    if (!body.mesh) {
        QString reason = QString::fromStdString(body.reason);
        if (body.errorLine > 0) {
            reason += QStringLiteral(" (Zeile %1)").arg(body.errorLine);
        }
        ShowMessage(m_view,
                    QStringLiteral("%1 ergibt keinen Körper; der bisherige Körper bleibt.\n\n%2")
                        .arg(shownName, reason));
        return false;
    }
    // Built on the import's thread already; a replay imports the file again.
    settings.cancel = nullptr;
    m_view->ReplaceMesh(
        command::SourcedBody{BodySource::File(QFile::encodeName(path).toStdString()), parameters,
                             settings},
        std::move(body.mesh));
    m_view->SetDrawMode(DrawMode::Surface);
    m_view->RequestRedraw();
    return true;
}
