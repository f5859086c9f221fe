/*
 * Starts the application, then either saves one screenshot and quits or runs until the user ends
 * it. Once InitInstance has succeeded, both paths call ExitInstance after the event loop has
 * ended.
 */
#include "app/GelvoraApp.h"
#include "res/ResourceInit.h"
#include "session/Interruption.h"

#include <QApplication>
#include <QIcon>
#include <QTimer>
#include <cstdio>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    CatchInterruptions();
    res::InitResources();
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/res/images/gelvora_48.png")));

    CGelvoraApp app;
    QStringList arguments = QApplication::arguments();
    // The first argument is the program's own name, which is no option.
    arguments.removeFirst();
    if (!app.InitInstance(arguments)) {
        // A bad command line (no window was made) is told apart from a failed start.
        return app.CommandLine().error.isEmpty() ? 1 : 2;
    }

    const QString screenshot = app.CommandLine().screenshotPath;
    if (!screenshot.isEmpty()) {
        int status = 0;
        // Queued so that it runs inside the event loop, as quit has no effect before exec. The
        // references stay valid because exec returns before these locals go.
        QTimer::singleShot(0, &application, [&] {
            QString error;
            if (!app.SaveScreenshot(screenshot, error)) {
                std::fprintf(stderr, "%s\n", error.toLocal8Bit().constData());
                status = 1;
            }
            QApplication::quit();
        });
        QApplication::exec();
        app.ExitInstance();
        return status;
    }

    const int status = QApplication::exec();
    app.ExitInstance();
    EndByInterruption(); // after the recording was finished
    return status;
}
