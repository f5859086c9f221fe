/*
 * Runs an import on a thread of its own while a nested event loop keeps the window answering. Two
 * atomics link the threads: `cancel` goes from the dialog to the maker, `finished` comes back. The
 * result belongs to the maker until `finished` is set, and the window thread reads it only after
 * the join.
 */
#include "app/ImportProgress.h"

#include "network/Mesh.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QProgressDialog>
#include <QTimer>
#include <new>
#include <thread>

namespace {

// How often the waiting window looks whether the body is made, ms.
constexpr int kImportPollMs = 10;

} // namespace

ProgressRun MakeWithProgress(QWidget* window, const QString& shownName,
                             const std::function<MadeBody(const std::atomic<bool>* cancel)>& make) {
    std::atomic<bool> cancel{false};
    std::atomic<bool> finished{false};
    ProgressRun run;
    std::thread maker([&] {
        try {
            run.body = make(&cancel);
        } catch (const std::bad_alloc&) {
            // An exception leaving the thread function would end the program, so running out of
            // memory becomes an ordinary failed body. Its reason contains "memory", a word
            // ImportFailureReason looks for.
            run.body = MadeBody{};
            run.body.reason = "there is not enough memory for the body";
            run.body.error = shownName.toStdString() + ": " + run.body.reason;
        }
        finished.store(true);
    });
    {
        QProgressDialog progress(
            QCoreApplication::translate("ImportProgress", "%1 wird eingelesen …").arg(shownName),
            QCoreApplication::translate("ImportProgress", "Abbrechen"), 0, 0, window);
        progress.setWindowTitle(QCoreApplication::translate("ImportProgress", "Körper einlesen"));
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
    // Cancelling does not leave the loop by itself: it runs until `make` has returned, since the
    // thread uses this function's locals by reference.
    maker.join();
    run.cancelled = cancel.load() || run.body.cancelled;
    return run;
}
